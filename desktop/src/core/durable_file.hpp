#pragma once

#include <string>
#include <string_view>

#include "error.hpp"

namespace korvane {

// Writes `bytes` to `temporary` (created or emptied), flushes it to the disk, and moves it over
// `target` in one step, so that `target` is at every moment either the complete old file or the
// complete new one, also across a crash. The system's error text when a step fails; `target` is
// untouched unless the move succeeded. Each platform provides it (src/posix for Linux).
Status replaceFileDurably(const std::string& temporary, const std::string& target, std::string_view bytes);

// The same for a file the user named, in a folder that is theirs: the temporary file gets a new
// name beside `target` that no file had, so nothing of theirs is ever emptied or removed, and a
// file that is replaced keeps its permissions. `target` itself is replaced, never a file that a
// link there points to.
Status writeFileDurably(const std::string& target, std::string_view bytes);

}  // namespace korvane
