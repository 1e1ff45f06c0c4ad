// qap login, qap login --status and qap logout. The token arrives on standard input; only its
// SHA-256 is kept, in a file under the user's configuration folder that only the user can read.
#include <sys/stat.h>

#include <vector>

#include "context.hpp"
#include "failure.hpp"
#include "portal_access.hpp"
#include "secrets.hpp"

namespace qap {

namespace {

// Only the path goes into messages, never the token itself.
std::string storeName() { return tokenFile().string(); }

// Every line gets its own line break, the last one too, so the answer ends the terminal line.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

// The label is for the reader and the area goes into the scope names: "epics" gives mx:epics:read
// and mx:epics:write.
std::string scopeLine(const char* label, const std::string& area) {
    if (lacksScope(area))
        return std::string(label) + ": the token lacks the scopes mx:" + area + ":read and mx:" + area + ":write";
    return std::string(label) + ": the token works";
}

}  // namespace

// The status branch returns before standard input is read, so it never waits for a token. Both
// checks on the token come before the first write, so a rejected token leaves the stored one as it
// was.
Answer runLogin(Context& context) {
    const auto& invocation = context.invocation();
    if (invocation.has("--status"))
        return Json{{"token", tokenSource()}, {"store", storeName()}, {"variable", kTokenVariable}};

    const auto token = trim(context.inputLine());
    if (token.empty()) throw Failure("no token on standard input: pipe the personal access token into qap login");
    if (!isWellFormedToken(token))
        throw Failure("that is not a personal access token: a token is one word of 20 to 256 letters, digits, -, _ and .");

    const auto file = tokenFile();
    std::error_code error;
    // A folder that already exists is no error here, and the mode set next applies to it as well
    // as to a new one.
    fs::create_directories(file.parent_path(), error);
    ::chmod(file.parent_path().c_str(), 0700);
    writeFileAtomic(file, writeDataFile(Json{{"sha256", sha256Hex(token)}}), 0600);

    std::vector<std::string> lines = {"Stored the personal access token in " + storeName() + "."};
    // The token is stored by now. What follows only adds lines to the report, so a missing project
    // or app still ends in a normal answer.
    if (!context.hasProject()) {
        lines.push_back("Epics: not checked, as no project tells which app to ask");
        lines.push_back("Feedback: not checked, as no project tells which app to ask");
        return joinLines(lines);
    }
    auto& project = context.project();
    const auto appFile = project.portalFolder() / "app.json";
    if (!fs::exists(appFile)) {
        lines.push_back("Epics: not checked, as the Git remote of " + project.mpr().filename().string() +
                        " is not Team Server");
        lines.push_back("Feedback: not checked, as no app was found");
        return joinLines(lines);
    }
    lines.push_back("App: " + text(readJsonFile(appFile), "app") + ", from the Team Server remote of " +
                    project.mpr().filename().string());
    lines.push_back(scopeLine("Epics", "epics"));
    lines.push_back(scopeLine("Feedback", "feedback"));
    return joinLines(lines);
}

// A second logout finds no file and says so instead of failing. The folder stays.
Answer runLogout(Context&) {
    const auto file = tokenFile();
    std::error_code error;
    if (fs::remove(file, error)) return "Removed the personal access token from " + storeName() + ".\n";
    return "There was no personal access token in " + storeName() + ".\n";
}

}  // namespace qap
