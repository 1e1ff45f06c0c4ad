#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace qap {

// Members keep their order, so answers and data files read in the order they were written.
using Json = nlohmann::ordered_json;

// A member as text, or `fallback` when it is absent or not a text.
std::string text(const Json& object, std::string_view key, const std::string& fallback = "");
bool flag(const Json& object, std::string_view key, bool fallback = false);
// A member as a list; an absent or non-list member gives an empty list.
const Json& list(const Json& object, std::string_view key);

// Compact for programs, indented for a person at a terminal.
std::string writeAnswer(const Json& value, bool pretty);
// The data files: two spaces per level, a final line break.
std::string writeDataFile(const Json& value);

// ASCII-only lower case: names of Mendix elements are ASCII.
std::string lower(std::string_view value);
bool equalsIgnoringCase(std::string_view a, std::string_view b);
std::string trim(std::string_view value);
// The trimmed, non-empty parts of a text such as "Sales.User, Sales.Admin".
std::vector<std::string> splitList(std::string_view joined, char separator = ',');
// The current time in UTC, as 2025-05-14T09:41:00Z.
std::string utcTimestamp();

}  // namespace qap
