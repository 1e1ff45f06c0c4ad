#pragma once

#include <string_view>

#include "error.hpp"
#include "host_context.hpp"
#include "json.hpp"

namespace korvane {

// The one program the page may run: a last path segment that is "qap" or "qap.exe" in any case,
// in a path without NUL characters.
bool isHelperProgram(std::string_view file);

// The `exec` operation: runs the helper program with the page's arguments, working folder and
// input, and answers {code, stdout, stderr}, or {code: null, stdout: "", stderr: "", error} when it
// cannot be started. There is no time limit, and the program is never stopped.
Result<Json> runHelper(const HostContext& context, const Json& args);

}  // namespace korvane
