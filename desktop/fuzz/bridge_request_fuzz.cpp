// The bridge's request reader, on any message text the page could post.
#include "core/bridge.hpp"
#include "fuzz_fixture.hpp"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput) return 0;
    const auto request = readRequest(fuzz::textOf(data, size));
    if (!request) return 0;

    // What was read is exactly what a page sending those three members would send again.
    const Json again = {{"id", request->id}, {"op", request->op}, {"args", request->args}};
    const auto back = readRequest(writeJson(again));
    FUZZ_CHECK(back);
    FUZZ_CHECK(back->id == request->id && back->op == request->op && back->args == request->args);

    // The answer splices the value into a script: one line, the value readable as JSON again.
    const std::string script = replyScript(request->id, Result<Json>(request->args));
    const std::string prefix = "window.__host.answer([" + std::to_string(request->id) + ", true, ";
    FUZZ_CHECK(script.starts_with(prefix) && script.ends_with("])"));
    FUZZ_CHECK(script.find('\n') == std::string::npos && script.find('\r') == std::string::npos);
    const auto value =
        parseJson(std::string_view(script).substr(prefix.size(), script.size() - prefix.size() - 2));
    FUZZ_CHECK(value && *value == request->args);
    return 0;
}
