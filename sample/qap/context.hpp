#pragma once

#include <optional>
#include <string>
#include <variant>

#include "cli.hpp"
#include "json.hpp"
#include "store.hpp"

namespace qap {

// What one run works with: its command line, the project of -p (opened on first use) and
// standard input (read on first use, since only secrets travel there).
class Context {
public:
    explicit Context(Invocation invocation) : invocation_(std::move(invocation)) {}

    const Invocation& invocation() const { return invocation_; }
    Project& project();
    bool hasProject() const { return invocation_.project.has_value(); }
    // The first line of standard input, without its line break.
    std::string inputLine();
    // Holds the project's lock for the rest of the run: shared for reading, exclusive for a
    // change, so that two changes at once (two panels of the application) never lose one.
    void lockProject(bool exclusive);

private:
    Invocation invocation_;
    std::optional<Project> project_;
    std::optional<std::string> input_;
    int lock_ = -1;
};

// A JSON answer (main adds the schema version in front) or plain text (log-in and log-out).
using Answer = std::variant<Json, std::string>;

// One function per family of subcommands.
Answer runTree(Context& context);
Answer runDomainModel(Context& context);
Answer runUsage(Context& context);
Answer runFlows(Context& context);
Answer runPages(Context& context);
Answer runDocument(Context& context);
Answer runSecurity(Context& context);
Answer runAppSecurity(Context& context);
Answer runDemoUsers(Context& context);
Answer runPlanList(Context& context);
Answer runPlanArchive(Context& context);
Answer runAnnotationList(Context& context);
Answer runAnnotationAdd(Context& context);
Answer runLogin(Context& context);
Answer runLogout(Context& context);
Answer runStory(Context& context);
Answer runEpic(Context& context);
Answer runFeedback(Context& context);

// Runs the subcommand of the command line.
Answer dispatch(Context& context);

}  // namespace qap
