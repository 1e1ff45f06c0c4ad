/*
 * Turns an `exec` request into one run of the helper program and a JSON answer. runHelper checks
 * the program's name and the argument list first, then fills a ProcessRequest, hands it to the
 * context's process starter and shapes the outcome. A program that exited and one that could not
 * start are both results; an Error is returned for refused arguments, an absent starter or an
 * error from the starter itself.
 */
#include "run_helper.hpp"

#include "environment.hpp"
#include "op_args.hpp"
#include "paths.hpp"
#include "text_case.hpp"
#include "utf8.hpp"

namespace korvane {
namespace {

// A program may write any bytes, but JSON text must be UTF-8, so invalid sequences are replaced
// here.
std::string outputText(std::string&& bytes) {
    if (isValidUtf8(bytes)) return std::move(bytes);  // outputs can be megabytes: no copy when valid
    return toValidUtf8(bytes);
}

Json ranShape(ProcessExit&& exit) {
    Json result = Json::object();
    result["code"] = exit.code;
    result["stdout"] = outputText(std::move(exit.out));
    result["stderr"] = outputText(std::move(exit.err));
    return result;
}

Json notStartedShape(const std::string& file, const std::string& reason) {
    Json result = Json::object();
    result["code"] = nullptr;
    result["stdout"] = "";
    result["stderr"] = "";
    result["error"] = file + ": " + reason;
    return result;
}

}  // namespace

bool isHelperProgram(std::string_view file) {
    // The system reads a program's path only up to a NUL: "/bin/sh\0/qap" would run /bin/sh.
    if (file.find('\0') != std::string_view::npos) return false;
    // Only the last name counts: "/opt/QAP.exe" passes, "/opt/qap/sh" does not.
    const auto name = fileNameOf(file);
    if (!name) return false;
    const std::string lower = toLowerUnicode(*name);
    return lower == "qap" || lower == "qap.exe";
}

Result<Json> runHelper(const HostContext& context, const Json& args) {
    auto file = requiredText(args, "file");
    if (!file) return file.error();
    if (!isHelperProgram(file.value())) return Error("Only qap runs from here, not " + file.value());
    auto arguments = requiredTextList(args, "args");
    if (!arguments) return arguments.error();

    ProcessRequest request;
    request.program = file.value();
    request.arguments = std::move(arguments.value());
    const std::string* cwd = optionalText(args, "cwd");
    // A folder that is absent, not a text or not a directory falls back to the home folder without
    // an error.
    request.workingFolder = cwd && isDirectoryFollowingLinks(*cwd) ? *cwd : context.home();
    // A view into the request: the input can be megabytes, and the request outlives the run.
    if (const std::string* input = optionalText(args, "input")) request.input = *input;

    const auto& starter = context.services().processes;
    if (!starter) return Error("Programs cannot be started here");
    auto outcome = starter->run(request);
    if (!outcome) return outcome.error();
    if (auto* exit = std::get_if<ProcessExit>(&outcome.value())) return ranShape(std::move(*exit));
    // Whatever is not an exit is read as ProcessNotStarted; std::get throws if the variant holds
    // anything else.
    return notStartedShape(file.value(), std::get<ProcessNotStarted>(outcome.value()).reason);
}

}  // namespace korvane
