#include "context.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <iostream>
#include <iterator>
#include <map>

#include "failure.hpp"

namespace qap {

Project& Context::project() {
    if (!project_) {
        if (!invocation_.project)
            throw Failure("no project given: pass the project's .mpr file with -p <path>", 2);
        project_ = Project::open(*invocation_.project);
    }
    return *project_;
}

std::string Context::inputLine() {
    if (!input_) input_ = std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    auto line = input_->substr(0, input_->find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void Context::lockProject(bool exclusive) {
    if (lock_ >= 0 || project_) return;
    if (!invocation_.project) project();  // fails with the sentence for a missing -p
    // The lock is taken on the .mpr placeholder itself, so no lock file appears in the project,
    // and before anything of the project is read, so a change never starts from stale data.
    // A path that cannot be opened is left to Project::open to explain.
    lock_ = ::open(invocation_.project->c_str(), O_RDONLY | O_CLOEXEC);
    if (lock_ >= 0 && ::flock(lock_, exclusive ? LOCK_EX : LOCK_SH) != 0)
        throw Failure("cannot lock the project " + *invocation_.project);
    project();
}

namespace {

// Whether this command line changes the project or its Portal data.
bool changes(const Invocation& invocation) {
    const auto& command = invocation.command;
    if (command == "security")
        return invocation.has("--grant") || invocation.has("--revoke") || invocation.has("--grant-entity") ||
               invocation.has("--revoke-entity");
    if (command == "app-security") return invocation.has("--set") || invocation.has("--grant-role") || invocation.has("--revoke-role");
    if (command == "demo-users" || command == "plan archive" || command == "annotation add") return true;
    if (command == "story") return !invocation.has("--all") && !invocation.has("--statuses");
    if (command == "epic") return invocation.has("--create") || !invocation.positionals.empty();
    if (command == "feedback") return invocation.has("--set-status");
    return false;
}

}  // namespace

Answer dispatch(Context& context) {
    using Run = Answer (*)(Context&);
    static const std::map<std::string, Run> table = {
        {"tree", runTree},
        {"dm", runDomainModel},
        {"usage", runUsage},
        {"mf", runFlows},
        {"page", runPages},
        {"doc", runDocument},
        {"security", runSecurity},
        {"app-security", runAppSecurity},
        {"demo-users", runDemoUsers},
        {"plan list", runPlanList},
        {"plan archive", runPlanArchive},
        {"annotation list", runAnnotationList},
        {"annotation add", runAnnotationAdd},
        {"login", runLogin},
        {"logout", runLogout},
        {"story", runStory},
        {"epic", runEpic},
        {"feedback", runFeedback},
    };
    const auto& invocation = context.invocation();
    if (needsProject(invocation)) context.lockProject(changes(invocation));
    return table.at(invocation.command)(context);
}

}  // namespace qap
