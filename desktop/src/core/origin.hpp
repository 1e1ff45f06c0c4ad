#pragma once

#include <string_view>

namespace korvane {

// WebKitGTK serves a custom scheme under its own name, so the page's origin is qap://qap.localhost
// (WebView2 would call the same scheme https://qap.localhost). The page never spells it out: it
// uses location.origin.
inline constexpr std::string_view kSchemeName = "qap";
inline constexpr std::string_view kPrivateOrigin = "qap://qap.localhost";
inline constexpr std::string_view kStartPage = "qap://qap.localhost/index.html";

// Navigations stay on the private origin or go to "about:" pages; a plain, case-sensitive
// prefix test on the address text.
inline bool isNavigationAllowed(std::string_view uri) {
    return uri.starts_with(kPrivateOrigin) || uri.starts_with("about:");
}

}  // namespace korvane
