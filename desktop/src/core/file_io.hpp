#pragma once

#include <optional>
#include <string>

namespace korvane {

// The whole content of a regular file (links followed); nullopt when it is missing, not a
// regular file (a folder cannot be read, and a pipe would block), or cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace korvane
