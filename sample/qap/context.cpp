#include "context.hpp"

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
    if (needsProject(invocation)) context.project();
    return table.at(invocation.command)(context);
}

}  // namespace qap
