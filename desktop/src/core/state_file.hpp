#pragma once

#include <string>

#include "json.hpp"

namespace korvane {

// The state file's path inside the data folder.
std::string stateFilePath(const std::string& storage);

// The state file's top-level object, members in file order; an empty object when the file is
// missing, unreadable, not JSON or not an object. Never fails and never reads the temporary file.
Json readState(const std::string& storage);

}  // namespace korvane
