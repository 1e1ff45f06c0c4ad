#pragma once

#include <string>
#include <string_view>

namespace korvane {

bool isValidUtf8(std::string_view bytes);

// The bytes read as UTF-8, every invalid sequence replaced by U+FFFD (the maximal-subpart rule,
// as browsers and Rust's from_utf8_lossy apply it).
std::string toValidUtf8(std::string_view bytes);

}  // namespace korvane
