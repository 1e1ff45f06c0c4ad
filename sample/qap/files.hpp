#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "json.hpp"

namespace qap {

namespace fs = std::filesystem;

// The whole file, or nullopt when it is missing or cannot be read.
std::optional<std::string> readFile(const fs::path& path);
// A JSON data file; a file that is missing or not JSON is a failure naming it.
Json readJsonFile(const fs::path& path);

// Writes through a temporary file in the same folder and a rename, so a reader (the app's
// watcher, a second run) never sees half a file. `mode` applies to the new file.
void writeFileAtomic(const fs::path& path, const std::string& content, unsigned mode = 0644);
void writeJsonFile(const fs::path& path, const Json& value);

// Shows `path` as the user gave it, relative to `base` with "/" when it lies inside it.
std::string displayPath(const fs::path& path, const fs::path& base);

}  // namespace qap
