#pragma once

#include <string_view>

namespace korvane {

// The content type for a path, from the text after its last "." (the whole path when it has none).
std::string_view contentTypeFor(std::string_view path);

}  // namespace korvane
