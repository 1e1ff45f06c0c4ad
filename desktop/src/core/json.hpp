#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// Objects keep their members in insertion order, as every JSON text the host writes must.
using Json = nlohmann::ordered_json;

// Compact text: no spaces or line breaks. Safe to splice into a script: every control
// character is escaped, U+2028 and U+2029 stay themselves (valid in JavaScript since ES2019),
// and text that is not valid UTF-8 is written with U+FFFD in place of each bad sequence.
std::string writeJson(const Json& value);

// Two spaces per level, one member per line, "{}" and "[]" for empty containers.
std::string writeJsonPretty(const Json& value);

// nlohmann's reader skips a leading UTF-8 byte-order mark; readers here refuse it instead.
bool startsWithByteOrderMark(std::string_view text);

// One JSON value with optional white space around it and nothing else; nullopt otherwise.
std::optional<Json> parseJson(std::string_view text);

}  // namespace korvane
