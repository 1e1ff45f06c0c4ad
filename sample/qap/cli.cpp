/*
 * Turns the words of a command line into an Invocation, guided by a static table of subcommands
 * and their options. The first one or two words select a row, and the rest are sorted into
 * positional arguments, switches and options with values, after which the project options are
 * copied to their own fields. Wrong usage is thrown as a usageFailure. The limits on positional
 * arguments are upper ones, so a missing argument is noticed only when a subcommand asks for it
 * through positional().
 */
#include "cli.hpp"

#include <algorithm>

#include "failure.hpp"

namespace qap {

namespace {

struct Option {
    std::string name;
    std::string valueName;  // empty: a switch without a value
    bool repeatable = false;
};

struct Command {
    std::string name;
    std::size_t maxPositionals;
    std::vector<Option> options;
    bool project;
};

// Two-word names such as "plan list" are single keys here. A new first word of that kind also has
// to be added to the test in findCommand, which otherwise looks up the first word alone. The table
// is static, so references into it stay valid.
const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"tree", 0, {}, true},
        {"dm", 0, {}, true},
        {"usage", 0, {}, true},
        {"mf", 1, {{"--list", ""}}, true},
        {"page", 1, {{"--list", ""}, {"--type", "KIND"}}, true},
        {"doc", 1, {{"--type", "TYPE"}}, true},
        {"security",
         3,
         {{"--grant", ""}, {"--revoke", ""}, {"--grant-entity", ""}, {"--revoke-entity", ""}, {"--where", "XPATH"}},
         true},
        {"app-security", 2, {{"--set", ""}, {"--grant-role", ""}, {"--revoke-role", ""}}, true},
        {"demo-users",
         0,
         {{"--add", "NAME"}, {"--change", "NAME"}, {"--password", "NAME"}, {"--drop", "NAME"}, {"--roles", "ROLES"}},
         true},
        {"plan list", 0, {{"--archived", ""}, {"--check", ""}}, true},
        {"plan archive", 1, {{"--force", ""}}, true},
        {"annotation list", 0, {{"--no-resolve", ""}}, true},
        {"annotation add", 2, {{"--story", "STORY"}, {"--tag", "TAG"}}, true},
        {"login", 0, {{"--status", ""}}, false},
        {"logout", 0, {}, false},
        {"story",
         1,
         {{"--all", ""},
          {"--statuses", ""},
          {"--create", "TITLE"},
          {"--set-status", "STATUS"},
          {"--set-title", "TITLE"},
          {"--set-description", "DESCRIPTION"},
          {"--set-points", "POINTS"},
          {"--set-type", "TYPE"},
          {"--set-level", "LEVEL"},
          {"--add-task", "TITLE", true}},
         true},
        {"epic", 1, {{"--create", "NAME"}, {"--set-name", "NAME"}, {"--set-objective", "OBJECTIVE"}, {"--delete", ""}},
         true},
        {"feedback", 1, {{"--all", ""}, {"--files", "FOLDER"}, {"--set-status", "STATUS"}}, true},
    };
    return table;
}

// These are accepted after every subcommand, even those that need no project, because findOption
// falls back to them.
const std::vector<Option>& projectOptions() {
    static const std::vector<Option> options = {{"-p", "PROJECT"}, {"--korvane", "PATH"}, {"-f", "FORMAT"}};
    return options;
}

// Sets next to the index of the first word after the subcommand: 2 for "plan list --check", 1 for
// "dm -p x". A second word that begins with "-" counts as a missing subcommand, not as an unknown
// one.
const Command& findCommand(const std::vector<std::string>& args, std::size_t& next) {
    if (args.empty()) throw usageFailure("no subcommand given. Usage: qap <subcommand> [arguments] -p <project.mpr>");
    const auto& first = args[0];
    if (first == "plan" || first == "annotation") {
        const auto words = first == "plan" ? "list or archive" : "list or add";
        if (args.size() < 2 || args[1].starts_with("-"))
            throw usageFailure("'qap " + first + "' needs a subcommand: " + words);
        const auto name = first + " " + args[1];
        for (const auto& command : commands()) {
            if (command.name == name) {
                next = 2;
                return command;
            }
        }
        throw usageFailure("unrecognized subcommand '" + args[1] + "' of 'qap " + first + "'");
    }
    for (const auto& command : commands()) {
        if (command.name == first) {
            next = 1;
            return command;
        }
    }
    throw usageFailure("unrecognized subcommand '" + first + "'");
}

// Matches the whole word, so "--tag=x" is not found. Null means that the word is no option of this
// subcommand, which parseCommandLine also uses to tell values from options.
const Option* findOption(const Command& command, const std::string& word) {
    for (const auto& option : command.options)
        if (option.name == word) return &option;
    for (const auto& option : projectOptions())
        if (option.name == word) return &option;
    return nullptr;
}

std::string shown(const Option& option) {
    return option.valueName.empty() ? option.name : option.name + " <" + option.valueName + ">";
}

}  // namespace

// Looks in both places, so a caller need not know whether an option is a switch or takes a value.
bool Invocation::has(const std::string& option) const {
    return switches.count(option) > 0 || values.count(option) > 0;
}

std::optional<std::string> Invocation::value(const std::string& option) const {
    const auto found = values.find(option);
    if (found == values.end() || found->second.empty()) return std::nullopt;
    return found->second.front();
}

// The shared empty vector lets an absent option be returned by reference too. Otherwise the
// reference leads into this Invocation and must not outlive it.
const std::vector<std::string>& Invocation::all(const std::string& option) const {
    static const std::vector<std::string> none;
    const auto found = values.find(option);
    return found == values.end() ? none : found->second;
}

const std::string& Invocation::positional(std::size_t index, const std::string& what) const {
    if (index >= positionals.size())
        throw usageFailure("the following required arguments were not provided: <" + what + ">");
    return positionals[index];
}

Invocation parseCommandLine(const std::vector<std::string>& args) {
    Invocation invocation;
    invocation.args = args;
    std::size_t next = 0;
    const auto& command = findCommand(args, next);
    invocation.command = command.name;
    for (std::size_t i = next; i < args.size(); ++i) {
        const auto& word = args[i];
        // A lone "-" and an empty word count as positional arguments. A word such as "-5" is taken
        // for an option, and refused, unless it follows an option that takes a value.
        const bool looksLikeOption = word.size() > 1 && word[0] == '-';
        if (!looksLikeOption) {
            if (invocation.positionals.size() >= command.maxPositionals)
                throw usageFailure("unexpected argument '" + word + "' found");
            invocation.positionals.push_back(word);
            continue;
        }
        const Option* option = findOption(command, word);
        if (!option) throw usageFailure("unexpected argument '" + word + "' found");
        if (option->valueName.empty()) {
            // insert reports false when the switch is already in the set, which is how a
            // repetition is noticed.
            if (!invocation.switches.insert(word).second)
                throw usageFailure("the argument '" + word + "' cannot be used multiple times");
            continue;
        }
        // A value may begin with "-" (a story title, a negative number), but not be an option.
        if (i + 1 >= args.size() || findOption(command, args[i + 1]))
            throw usageFailure("a value is required for '" + shown(*option) + "' but none was supplied");
        // Repeatable options collect their values in the order given: "--add-task A --add-task B"
        // yields A and B, while a second --tag fails.
        auto& values = invocation.values[word];
        if (!values.empty() && !option->repeatable)
            throw usageFailure("the argument '" + shown(*option) + "' cannot be used multiple times");
        // The increment steps over the value, so that the loop does not read it again as an
        // argument of its own.
        values.push_back(args[++i]);
    }
    // A missing -p is no error here; needsProject tells the caller whether one is required.
    if (auto project = invocation.value("-p")) invocation.project = *project;
    if (auto korvane = invocation.value("--korvane")) invocation.korvane = *korvane;
    if (auto format = invocation.value("-f")) {
        if (*format != "json" && *format != "text")
            throw usageFailure("invalid value '" + *format + "' for '-f <FORMAT>': use json or text");
        // Without -f the field keeps its default of false, the same as for "text".
        invocation.json = *format == "json";
    }
    return invocation;
}

// A name from parseCommandLine is always in the table; the final false serves an Invocation filled
// in some other way.
bool needsProject(const Invocation& invocation) {
    for (const auto& command : commands())
        if (command.name == invocation.command) return command.project;
    return false;
}

}  // namespace qap
