/*
 * Reads test switches from the environment and applies them at three points of a run: when the
 * command line is logged, before the command runs and when its answer is written. beforeRun works
 * out whether the switches hold for this command and keeps the result in appliesHere_. answerText
 * reads that result, so beforeRun has to be called first on the same object; without it the
 * switches count as applying. Command prefixes are compared word by word with the arguments.
 */
#include "injection.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

#include "failure.hpp"
#include "files.hpp"

namespace qap {

namespace {

// An unset variable and one set to nothing both give "", so neither switches anything on.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A prefix names a command by its first words: "plan list" matches "plan list --check -f json".
bool startsWith(const std::vector<std::string>& args, const std::string& prefix) {
    if (prefix == "*") return true;
    std::stringstream in(prefix);
    std::string word;
    std::size_t i = 0;
    while (in >> word) {
        // Whole words are compared: "plan" matches "plan list", but "plan li" does not.
        if (i >= args.size() || args[i] != word) return false;
        ++i;
    }
    // A prefix without words matches nothing.
    return i > 0;
}

// An empty list matches no command; applies() gives an empty list the opposite meaning by testing
// for it first.
bool anyMatches(const std::vector<std::string>& args, const std::vector<std::string>& list) {
    for (const auto& prefix : list)
        if (startsWith(args, prefix)) return true;
    return false;
}

// The commands that drive korvane: everything that reads the model.
bool drivesKorvane(const Invocation& invocation) {
    static const char* const model[] = {"tree", "dm", "usage", "mf", "page", "doc", "security", "app-security", "demo-users"};
    for (const char* command : model)
        if (invocation.command == command) return true;
    // These two commands count only in the form that needs the model: plan list with --check, and
    // annotation list unless --no-resolve is given.
    if (invocation.command == "plan list") return invocation.has("--check");
    if (invocation.command == "annotation list") return !invocation.has("--no-resolve");
    return false;
}

}  // namespace

Injection Injection::fromEnvironment() {
    Injection injection;
    injection.failCommands_ = splitList(variable("QAP_SAMPLE_FAIL_COMMAND"));
    injection.onlyCommands_ = splitList(variable("QAP_SAMPLE_ONLY"));
    if (const auto text = variable("QAP_SAMPLE_FAIL_STDERR"); !text.empty()) injection.failStderr_ = text;
    if (const auto code = variable("QAP_SAMPLE_FAIL_CODE"); !code.empty()) injection.failCode_ = std::atoi(code.c_str());
    // atoi gives 0 for text that is not a number, so both "0" and "abc" end up as 1 and the
    // injected failure does not look like success.
    if (injection.failCode_ == 0) injection.failCode_ = 1;
    injection.noKorvane_ = variable("QAP_SAMPLE_NO_KORVANE") == "1";
    injection.notJson_ = variable("QAP_SAMPLE_NOT_JSON") == "1";
    injection.schemaVersion_ = variable("QAP_SAMPLE_SCHEMA_VERSION");
    // Unset text converts to 0, which means no wait.
    injection.delayMs_ = std::atol(variable("QAP_SAMPLE_DELAY_MS").c_str());
    injection.logFile_ = variable("QAP_SAMPLE_LOG");
    return injection;
}

void Injection::log(const std::vector<std::string>& args) const {
    if (logFile_.empty()) return;
    // Bytes that are not valid UTF-8 are replaced, since dump would otherwise throw on such an
    // argument.
    const auto line = Json{{"args", args}}.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    const int fd = ::open(logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // A log that cannot be opened is passed over, and the run continues.
    if (fd < 0) return;
    // One write of one line, so that runs in parallel do not mix their lines.
    [[maybe_unused]] const auto written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

bool Injection::applies(const Invocation& invocation) const {
    return onlyCommands_.empty() || anyMatches(invocation.args, onlyCommands_);
}

// The order matters: the delay comes before an injected failure, so a slow failing command can be
// produced, and the injected failure comes before the korvane checks, so its text wins.
void Injection::beforeRun(const Invocation& invocation) const {
    appliesHere_ = applies(invocation);
    if (appliesHere_ && delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
    // Depends on its own prefixes alone; QAP_SAMPLE_ONLY does not limit it.
    if (anyMatches(invocation.args, failCommands_)) {
        // Written as given, so a test can also give a text without the "error: " prefix.
        std::cerr << failStderr_ << (failStderr_.ends_with("\n") ? "" : "\n");
        std::cerr.flush();
        // Exits here instead of throwing a Failure, whose report would put "error: " in front of
        // the text.
        std::exit(failCode_);
    }
    if (!drivesKorvane(invocation)) return;
    // A --korvane path is checked for existence whether or not a switch is on.
    if (invocation.korvane && !fs::exists(fs::path(*invocation.korvane)))
        throw Failure("korvane was not found at " + *invocation.korvane +
                      ". Install it, or pass the path of korvane with --korvane");
    if (appliesHere_ && noKorvane_)
        throw Failure("korvane was not found. Install it and put it on your PATH, or pass its path with --korvane");
}

std::string Injection::answerText(const Json& body, bool pretty) const {
    if (appliesHere_ && notJson_) return "korvane 0.9: reading the project...\nsomething went wrong before the answer\n";
    Json envelope = Json::object();
    // Three cases: no switch gives the number 1, "none" leaves the member out, and other text is
    // used as the version.
    if (!appliesHere_ || schemaVersion_.empty()) {
        envelope["schemaVersion"] = 1;
    } else if (schemaVersion_ != "none") {
        char* end = nullptr;
        const long number = std::strtol(schemaVersion_.c_str(), &end, 10);
        // Text that is a number to its last character becomes a JSON number, other text stays a
        // string: "2" gives 2 and "2x" gives "2x".
        envelope["schemaVersion"] = *end == '\0' ? Json(number) : Json(schemaVersion_);
    }
    // Added after the version, so that schemaVersion stays the first member.
    for (const auto& [key, value] : body.items()) envelope[key] = value;
    return writeAnswer(envelope, pretty);
}

}  // namespace qap
