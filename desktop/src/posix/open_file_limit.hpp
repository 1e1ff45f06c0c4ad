#pragma once

namespace korvane::posix {

// Raises the soft limit of open descriptors to the hard limit. Every run of a program holds four
// while it runs (three pipe ends and the process's own descriptor), so with the usual soft limit
// of 1024 and the web view's own descriptors a few hundred parallel runs would be refused; the
// limit exists for select(), which nothing in the host uses.
void raiseOpenFileLimit();

}  // namespace korvane::posix
