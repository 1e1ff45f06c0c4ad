/*
 * Reads the process's own path, working folder and environment, and hands them out as strings that
 * do not depend on the buffers they were read from.
 */
#include "process_env.hpp"

#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace korvane::platform {

std::optional<std::string> executablePath() {
    std::vector<char> buffer(4096);
    while (true) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::nullopt;
        // readlink cuts a long path silently and adds no terminator, so a completely filled buffer
        // may be incomplete: 4096 bytes read means another try with 8192.
        if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

EnvironmentReader environmentReader() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // An unset variable gives nullopt, one set to nothing an empty string.
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

ProcessEnvironment processEnvironment() {
    ProcessEnvironment environment;
    environment.tmp = g_get_tmp_dir();
    environment.pathVar = pathVariable(environmentReader());
    return environment;
}

std::string currentFolder() {
    std::vector<char> buffer(4096);
    while (true) {
        if (getcwd(buffer.data(), buffer.size())) return std::string(buffer.data());
        // Only ERANGE means the buffer was too small; a larger one would not cure other failures.
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace korvane::platform
