#pragma once

#include <string>

#include "error.hpp"
#include "host_context.hpp"
#include "json.hpp"

namespace korvane {

// Runs one bridge operation on the calling thread; "Unknown request <op>" for any other name.
Result<Json> dispatch(HostContext& context, const std::string& op, const Json& args);

}  // namespace korvane
