// The stand-in for the helper program qap: answers the command lines of Korvane Companion from
// the sample project in the repository, so the application can be run, shown and tested.
#include <unistd.h>

#include <iostream>

#include "context.hpp"
#include "failure.hpp"
#include "injection.hpp"

namespace {

// Subcommands that answer JSON only with -f json, as the real helper does; without it they
// write a short text for a person.
bool answersJsonOnlyWithFormat(const std::string& command) {
    return command == "dm" || command == "mf" || command.starts_with("plan ") || command.starts_with("annotation ");
}

std::string plainText(const qap::Json& body) {
    std::string out;
    for (const auto& [key, value] : body.items()) {
        if (!value.is_array()) continue;
        for (const auto& item : value) {
            for (const char* field : {"qualifiedName", "story", "id", "name"}) {
                if (item.contains(field) && item[field].is_string()) {
                    out += item[field].get<std::string>();
                    break;
                }
            }
            if (item.contains("title")) out += "  " + qap::text(item, "title");
            if (item.contains("text")) out += "  " + qap::text(item, "text");
            out += "\n";
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--version" || args[0] == "-V")) {
        std::cout << "qap 0.9.0-sample (the stand-in of Korvane Companion's sample project)\n";
        return 0;
    }
    const auto injection = qap::Injection::fromEnvironment();
    injection.log(args);
    return qap::runReportingFailures([&] {
        const auto invocation = qap::parseCommandLine(args);
        injection.beforeRun(invocation);
        qap::Context context(invocation);
        const auto answer = qap::dispatch(context);
        if (const auto* plain = std::get_if<std::string>(&answer)) {
            std::cout << *plain;
        } else if (answersJsonOnlyWithFormat(invocation.command) && !invocation.json) {
            std::cout << plainText(std::get<qap::Json>(answer));
        } else {
            std::cout << injection.answerText(std::get<qap::Json>(answer), ::isatty(STDOUT_FILENO) == 1);
        }
        std::cout.flush();
        return std::cout ? 0 : 1;
    });
}
