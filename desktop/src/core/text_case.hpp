#pragma once

#include <string>
#include <string_view>

namespace korvane {

// Full Unicode lower-casing (the locale-independent mappings, so "İ" becomes "i̇" and "Σ" at a
// word's end "ς"). Invalid UTF-8 sequences become U+FFFD first.
std::string toLowerUnicode(std::string_view utf8);

// Whether toLowerUnicode(utf8) ends with `lowerSuffix`, without a copy when `utf8` is ASCII.
bool lowerEndsWith(std::string_view utf8, std::string_view lowerSuffix);

}  // namespace korvane
