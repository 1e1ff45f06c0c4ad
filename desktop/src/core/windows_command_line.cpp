/*
 * Builds a Windows command line from a program and its arguments, escaping each argument in one
 * pass that counts the current run of backslashes.
 */
#include "windows_command_line.hpp"

namespace korvane {

void appendWindowsArgument(std::string& commandLine, std::string_view argument) {
    const bool quote = argument.empty() || argument.find_first_of(" \t") != std::string_view::npos;
    if (quote) commandLine += '"';
    size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
        } else {
            // The run itself is already written, so one backslash before a quotation mark becomes
            // three: one copied, two added here.
            if (c == '"') commandLine.append(backslashes + 1, '\\');
            backslashes = 0;
        }
        commandLine += c;
    }
    if (quote) {
        // Without a closing mark, trailing backslashes stay single.
        commandLine.append(backslashes, '\\');
        commandLine += '"';
    }
}

std::string windowsCommandLine(std::string_view program, const std::vector<std::string>& arguments) {
    std::string commandLine = "\"" + std::string(program) + "\"";
    for (const auto& argument : arguments) {
        commandLine += ' ';
        appendWindowsArgument(commandLine, argument);
    }
    return commandLine;
}

}  // namespace korvane
