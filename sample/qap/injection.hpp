#pragma once

#include <string>
#include <vector>

#include "cli.hpp"
#include "json.hpp"

namespace qap {

// Failures that tests switch on through the environment, so that every error path of the
// application can be reached with the stand-in (the README lists the variables):
//   QAP_SAMPLE_FAIL_COMMAND   command prefixes ("dm", "plan list", "story --all", "*"), comma-separated
//   QAP_SAMPLE_FAIL_STDERR    what that run writes to standard error (default "error: injected failure")
//   QAP_SAMPLE_FAIL_CODE      its exit code (default 1)
//   QAP_SAMPLE_NO_KORVANE     1: the model commands fail with "korvane was not found"
//   QAP_SAMPLE_SCHEMA_VERSION the schemaVersion to answer with, or "none" to leave it out
//   QAP_SAMPLE_NOT_JSON       1: answer with text that is not JSON
//   QAP_SAMPLE_DELAY_MS       wait this long before answering
//   QAP_SAMPLE_ONLY           command prefixes that the four switches above apply to (default all)
//   QAP_SAMPLE_LOG            a file to which every command line is appended as a JSON line
class Injection {
public:
    static Injection fromEnvironment();

    // Appends the command line to the log; never standard input.
    void log(const std::vector<std::string>& args) const;
    // Waits, fails or reports korvane missing, as switched on for this command.
    void beforeRun(const Invocation& invocation) const;
    // The answer's text as this run should write it.
    std::string answerText(const Json& body, bool pretty) const;

    bool applies(const Invocation& invocation) const;

private:
    std::vector<std::string> failCommands_, onlyCommands_;
    std::string failStderr_ = "error: injected failure";
    int failCode_ = 1;
    bool noKorvane_ = false, notJson_ = false;
    std::string schemaVersion_;
    long delayMs_ = 0;
    std::string logFile_;
    mutable bool appliesHere_ = true;
};

}  // namespace qap
