/*
 * Turns the process environment into the values the host works with and into the record the page
 * receives. The environment is read through a passed-in function, and the folders found here are
 * plain strings. environmentRecord later combines values kept in the context with a fresh look at
 * the state file and at the disk for helper programs.
 */
#include "environment.hpp"

#include <filesystem>

#include "paths.hpp"
#include "state_file.hpp"
#include "utf8.hpp"

namespace korvane {
namespace {

std::optional<std::string> nonEmpty(const EnvironmentReader& env, const char* name) {
    auto value = env(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

}  // namespace

Result<HostFolders> hostFolders(const std::optional<std::string>& executablePath, const EnvironmentReader& env) {
    if (!executablePath) return Error("the path of the program cannot be determined");
    const std::string exeDir = parentOf(*executablePath);
    // The program folder is also the fallback for the home folder, so a path without a folder part
    // or a file name is refused before anything is built on it.
    if (exeDir.empty() || !fileNameOf(*executablePath)) return Error("the program has no folder");
    HostFolders folders;
    folders.exeDir = exeDir;
    folders.home = nonEmpty(env, "HOME").value_or(exeDir);
    // The home folder must be settled first, as the default is built on it: with HOME=/home/u and
    // no XDG_CONFIG_HOME, the storage folder is /home/u/.config/Korvane Companion.
    const std::string configRoot = nonEmpty(env, "XDG_CONFIG_HOME").value_or(joinPath(folders.home, ".config"));
    folders.storage = joinPath(configRoot, kProductName);
    return folders;
}

std::string pathVariable(const EnvironmentReader& env) {
    auto value = env("PATH");
    // The value ends up in a JSON record, and JSON text has to be valid UTF-8.
    if (!value || !isValidUtf8(*value)) return "";
    return *value;
}

std::vector<std::string> helperCandidates(const std::string& exeDir, const std::string& pathVar,
                                          const std::string& home, const IsRegularFile& isRegularFile) {
    std::vector<std::string> folders{exeDir, joinPath(exeDir, "bin")};
    size_t start = 0;
    // Start may equal the size, which is still a legal substr position: "/a:" gives "/a", then an
    // empty entry that is skipped. An empty PATH makes one pass and adds nothing.
    while (start <= pathVar.size()) {
        const size_t end = pathVar.find(kPathListSeparator, start);
        std::string entry = pathVar.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!entry.empty()) folders.push_back(std::move(entry));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    folders.push_back(joinPath(joinPath(home, ".local"), "bin"));

    std::vector<std::string> existing;
    for (const auto& folder : folders) {
        std::string candidate = joinPath(folder, kHelperFileName);
        if (isRegularFile(candidate)) existing.push_back(std::move(candidate));
    }
    return existing;
}

bool isRegularFileFollowingLinks(const std::string& path) {
    if (path.find('\0') != std::string::npos) return false;  // the system would look at a shorter path
    std::error_code error;
    // With the error_code overload, a missing or unreachable path yields false instead of an
    // exception.
    return std::filesystem::is_regular_file(path, error);
}

bool isDirectoryFollowingLinks(const std::string& path) {
    if (path.find('\0') != std::string::npos) return false;
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

Json environmentRecord(const HostContext& context) {
    const auto& environment = context.environment();
    Json state = pageState(readState(context.storage()));
    // One copy serves both the null test and the value below; asking the context twice could see
    // another thread's change in between.
    const auto folder = context.folder();

    Json record = Json::object();
    record["platform"] = kPlatformName;
    record["home"] = context.home();
    record["exeDir"] = context.exeDir();
    record["storage"] = context.storage();
    record["tmp"] = environment.tmp;
    record["path"] = context.exeDir() + kPathListSeparator + environment.pathVar;
    record["existing"] = helperCandidates(context.exeDir(), environment.pathVar, context.home(),
                                          isRegularFileFollowingLinks);
    record["folder"] = folder ? Json(*folder) : Json(nullptr);
    record["state"] = std::move(state);
    record["version"] = std::string(kProductName) + " " + kProductVersion;
    return record;
}

}  // namespace korvane
