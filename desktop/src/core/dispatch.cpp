#include "dispatch.hpp"

namespace korvane {

Result<Json> dispatch(HostContext& context, const std::string& op, const Json& args) {
    (void)context;
    (void)args;
    return Error("Unknown request " + op);
}

}  // namespace korvane
