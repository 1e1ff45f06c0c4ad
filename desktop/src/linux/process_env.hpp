#pragma once

#include <optional>
#include <string>

#include "core/environment.hpp"
#include "core/host_context.hpp"

namespace korvane::platform {

// The running program's path, from /proc/self/exe.
std::optional<std::string> executablePath();

// Reads the process environment.
EnvironmentReader environmentReader();

// The temporary folder as GLib reports it, and PATH.
ProcessEnvironment processEnvironment();

// The current working folder, or "/" when it cannot be read.
std::string currentFolder();

}  // namespace korvane::platform
