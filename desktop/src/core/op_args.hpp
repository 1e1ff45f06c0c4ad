#pragma once

#include <string>
#include <vector>

#include "error.hpp"
#include "json.hpp"

namespace korvane {

// Reading an operation's `args`. When `args` is not an object every member counts as absent;
// an optional member of the wrong type counts as absent too.

// The member, or null when it is absent.
const Json* argMember(const Json& args, const char* name);

// A required text: "<name> is missing" when it is absent or not a text.
Result<std::string> requiredText(const Json& args, const char* name);

// An optional text; nullptr when absent or not a text.
const std::string* optionalText(const Json& args, const char* name);

// An optional list of texts; empty unless the member is an array holding only texts.
std::vector<std::string> optionalTextList(const Json& args, const char* name);

// A required list of texts, with the JSON reader's type error when it is anything else
// ("invalid type: null, expected a sequence", "invalid type: integer `3`, expected a string").
Result<std::vector<std::string>> requiredTextList(const Json& args, const char* name);

}  // namespace korvane
