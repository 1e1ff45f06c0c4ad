#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "json.hpp"

namespace korvane {

using IsDirectory = std::function<bool(const std::string&)>;

// The project folder named by the command-line argument: a directory (links followed) as given,
// or the folder of a file whose extension is "mpr" in any ASCII case, whether or not it exists;
// nullopt for anything else. A relative argument is taken against `cwd`, because the folder is
// stored and shown and must mean the same folder later.
std::optional<std::string> folderFromArgument(std::string_view argument, std::string_view cwd,
                                              const IsDirectory& isDirectory);

// The folder remembered in the state file: its "folder" member when that is a text naming an
// existing directory.
std::optional<std::string> folderFromState(const Json& state, const IsDirectory& isDirectory);

}  // namespace korvane
