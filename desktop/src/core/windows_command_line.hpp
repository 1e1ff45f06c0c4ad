#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The Windows command-line rules, for the Windows layer's process start (Linux passes the argument
// vector as given). An argument that is empty or holds a space or tab is put in double quotation
// marks; a quotation mark is escaped with a backslash, and the backslashes before it (or before the
// closing mark) are doubled, so that the program's own parser gives the argument back unchanged.
void appendWindowsArgument(std::string& commandLine, std::string_view argument);

// The program in quotation marks (a Windows file name holds none, and the program part is read
// without escapes), then each argument, separated by single spaces.
std::string windowsCommandLine(std::string_view program, const std::vector<std::string>& arguments);

}  // namespace korvane
