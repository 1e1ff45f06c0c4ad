#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qap {

// One command line, read against the table of subcommands: which subcommand ("plan list",
// "story"), its positional arguments, its options and the project options appended to it.
struct Invocation {
    std::vector<std::string> args;  // as given, for the injection switches and the log
    std::string command;
    std::vector<std::string> positionals;
    std::map<std::string, std::vector<std::string>> values;
    std::set<std::string> switches;
    std::optional<std::string> project;  // -p
    std::optional<std::string> korvane;  // --korvane
    bool json = false;                   // -f json

    bool has(const std::string& option) const;
    std::optional<std::string> value(const std::string& option) const;
    const std::vector<std::string>& all(const std::string& option) const;
    // The n-th positional argument; a missing one fails naming `what`.
    const std::string& positional(std::size_t index, const std::string& what) const;
};

// Reads the command line; an unknown subcommand or option fails with the texts that the
// application maps to "too old" ("unrecognized subcommand", "unexpected argument").
Invocation parseCommandLine(const std::vector<std::string>& args);

// Whether the subcommand reads a project, so that -p must be given.
bool needsProject(const Invocation& invocation);

}  // namespace qap
