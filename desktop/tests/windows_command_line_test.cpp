/*
 * Checks how single arguments are quoted for a Windows command line and how a whole line is joined
 * from them. The first column holds the argument itself, the second the text expected on the line.
 */
#include "core/windows_command_line.hpp"

#include <gtest/gtest.h>

using namespace korvane;

TEST(WindowsCommandLine, QuotesByTheStandardRules) {
    struct Case {
        const char* argument;
        const char* written;
    };
    const Case cases[] = {
        {"dm", "dm"},
        {"", "\"\""},
        {"C:\\Program Files\\App.mpr", "\"C:\\Program Files\\App.mpr\""},
        {"tab\there", "\"tab\there\""},
        {"C:\\plain\\path\\", "C:\\plain\\path\\"},      // backslashes alone stay as they are
        {"C:\\with space\\", "\"C:\\with space\\\\\""},  // doubled before the closing mark
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\\"b", "a\\\\\\\"b"},  // a\"b: the backslash doubled, the mark escaped
        {"a\\\\\"b c", "\"a\\\\\\\\\\\"b c\""},
        {"é ☃", "\"é ☃\""},
    };
    for (const auto& c : cases) {
        std::string line;
        appendWindowsArgument(line, c.argument);
        EXPECT_EQ(line, c.written) << c.argument;
    }
    // The program path is quoted even without a space, while dm stays bare, and the empty last
    // argument must still show as a pair of quotes or it would vanish.
    EXPECT_EQ(windowsCommandLine("C:\\Tools\\qap.exe", {"dm", "-p", "C:\\My Apps\\App.mpr", ""}),
              "\"C:\\Tools\\qap.exe\" dm -p \"C:\\My Apps\\App.mpr\" \"\"");
}
