#pragma once

#include <cstddef>
#include <functional>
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
// The same text, written at the end of `out`.
void appendJson(std::string& out, const Json& value);

// Two spaces per level, one member per line, "{}" and "[]" for empty containers.
std::string writeJsonPretty(const Json& value);

// nlohmann's reader skips a leading UTF-8 byte-order mark; readers here refuse it instead.
bool startsWithByteOrderMark(std::string_view text);

// Arrays and objects nested deeper than this make a text unreadable. Copying, comparing and
// writing a value recurse once per level, so a message of a few hundred kilobytes of "[" would
// otherwise overflow the stack of whichever thread touched it next.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Sees each member name of the outermost object as it is read; false makes the text unreadable.
using OuterKeyCheck = std::function<bool(const std::string& key)>;

// One JSON value with optional white space around it and nothing else, at most kMaxJsonDepth
// levels deep; nullopt otherwise.
std::optional<Json> parseJson(std::string_view text, const OuterKeyCheck& checkOuterKey = nullptr);

}  // namespace korvane
