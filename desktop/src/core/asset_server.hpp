#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host_context.hpp"

namespace korvane {

// The part of a request address the server looks at.
struct SchemeRequest {
    std::string path;                  // "/" when the address has an empty path
    std::optional<std::string> query;  // the text after "?", without the fragment
};

SchemeRequest schemeRequestFromUri(std::string_view uri);

// A response carries exactly two headers, its content type and "Cache-Control: no-store"; the
// file route's answers also carry the two of kDataFolderHeaders.
struct SchemeResponse {
    int status = 200;
    std::string_view contentType;
    bool fromDataFolder = false;
    // Assets are served straight from the table; generated bodies own their bytes.
    std::string_view staticBody;
    std::optional<std::string> ownedBody;

    std::string_view body() const { return ownedBody ? std::string_view(*ownedBody) : staticBody; }
};

inline constexpr std::string_view kCacheControl = "no-store";

// Nothing from the data folder may run as a page of the private origin: an answer of the file
// route is a sandboxed document that loads nothing, and is never taken for a script or style
// sheet by sniffing. (Feedback attachments come from an app's end users.)
struct HeaderField {
    std::string_view name;
    std::string_view value;
};
inline constexpr HeaderField kDataFolderHeaders[] = {
    {"Content-Security-Policy", "sandbox; default-src 'none'"},
    {"X-Content-Type-Options", "nosniff"},
};

// The name a request path is routed by: every leading "/" removed, the bare origin being
// "index.html".
std::string_view routedPath(std::string_view path);

SchemeResponse handleSchemeRequest(const HostContext& context, const SchemeRequest& request);

// Query decoding of the file route: "+" is a space, "%" and two hexadecimal digits the byte
// they give, and every other character, a lone "%" included, itself.
std::string decodeQueryComponent(std::string_view text);

}  // namespace korvane
