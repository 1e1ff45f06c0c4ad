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

// A response carries exactly two headers: its content type and "Cache-Control: no-store".
struct SchemeResponse {
    int status = 200;
    std::string_view contentType;
    // Assets are served straight from the table; generated bodies own their bytes.
    std::string_view staticBody;
    std::optional<std::string> ownedBody;

    std::string_view body() const { return ownedBody ? std::string_view(*ownedBody) : staticBody; }
};

inline constexpr std::string_view kCacheControl = "no-store";

SchemeResponse handleSchemeRequest(const HostContext& context, const SchemeRequest& request);

// Query decoding of the file route: "+" is a space, "%" and two hexadecimal digits the byte
// they give, and every other character, a lone "%" included, itself.
std::string decodeQueryComponent(std::string_view text);

}  // namespace korvane
