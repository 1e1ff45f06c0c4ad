/*
 * Routes a request from the page to its operation: the name is looked up in a constant table of
 * function pointers that share one signature, and the operation's result goes back unchanged.
 */
#include "dispatch.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "host_operations.hpp"
#include "image_export.hpp"
#include "run_helper.hpp"

namespace korvane {
namespace {

using Operation = Result<Json> (*)(HostContext&, const Json&);

Result<Json> exec(HostContext& context, const Json& args) { return runHelper(context, args); }

// The operations by name, matched exactly.
constexpr std::array<std::pair<std::string_view, Operation>, 8> kOperations{{
    {"exec", exec},
    {"findFiles", findFilesOperation},
    {"saveState", saveState},
    {"clipboard", writeClipboard},
    {"pickFolder", pickFolder},
    {"openExternal", openExternal},
    {"openPath", openPath},
    {"saveFile", saveFile},
}};

}  // namespace

// Nothing is caught here, so an exception from an operation reaches the caller; the job in
// bridge.cpp turns it into a failed reply.
Result<Json> dispatch(HostContext& context, const std::string& op, const Json& args) {
    for (const auto& [name, operation] : kOperations) {
        if (name == op) return operation(context, args);
    }
    return Error("Unknown request " + op);
}

}  // namespace korvane
