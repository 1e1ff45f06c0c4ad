#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "error.hpp"
#include "host_context.hpp"
#include "json.hpp"

namespace korvane {

inline constexpr const char* kProductName = "Korvane Companion";
inline constexpr const char* kProductVersion = "0.1.0";
inline constexpr const char* kPlatformName = "linux";
inline constexpr const char* kHelperFileName = "qap";
inline constexpr char kPathListSeparator = ':';

// Reads one environment variable; nullopt when it is unset.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

struct HostFolders {
    std::string exeDir;
    std::string home;
    std::string storage;
};

// The program folder from the executable's path, the home folder (HOME, else the program
// folder) and the data folder (XDG_CONFIG_HOME, else home/.config, joined with the product name).
// Empty variables count as unset, as the XDG rules say.
Result<HostFolders> hostFolders(const std::optional<std::string>& executablePath, const EnvironmentReader& env);

// PATH as text, or "" when it is unset or not valid UTF-8.
std::string pathVariable(const EnvironmentReader& env);

using IsRegularFile = std::function<bool(const std::string&)>;

// The helper programs that exist, in the order the page tries them: the program folder, its
// "bin" folder, every non-empty PATH entry as written, and the per-user tools folder
// (~/.local/bin). Duplicates are kept.
std::vector<std::string> helperCandidates(const std::string& exeDir, const std::string& pathVar,
                                          const std::string& home, const IsRegularFile& isRegularFile);

bool isRegularFileFollowingLinks(const std::string& path);
bool isDirectoryFollowingLinks(const std::string& path);

// The record that env.js hands the page, members in their fixed order.
Json environmentRecord(const HostContext& context);

}  // namespace korvane
