#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/host_context.hpp"

// A HostContext whose scripts are collected instead of sent to a page.
struct ScriptLog {
    std::mutex lock;
    std::vector<std::string> scripts;
    std::vector<std::string> taken() {
        std::lock_guard guard(lock);
        return scripts;
    }
};

// The statements of a posted script: events of one delivery are joined by ";\n", which no JSON
// text holds, since JSON escapes its line breaks.
inline std::vector<std::string> scriptStatements(const std::string& script) {
    std::vector<std::string> statements;
    for (size_t at = 0; at <= script.size();) {
        const size_t end = std::min(script.find(";\n", at), script.size());
        statements.push_back(script.substr(at, end - at));
        at = end + 2;
    }
    return statements;
}

inline std::shared_ptr<korvane::HostContext> makeContext(const std::string& storage,
                                                         std::shared_ptr<ScriptLog> log,
                                                         std::optional<std::string> folder = std::nullopt,
                                                         korvane::HostServices services = {},
                                                         const std::string& home = "/home/user") {
    korvane::ProcessEnvironment environment{"/tmp", "/usr/bin:/bin"};
    return std::make_shared<korvane::HostContext>(
        [log](std::string script, std::optional<uint64_t>) {
            std::lock_guard guard(log->lock);
            log->scripts.push_back(std::move(script));
        },
        "/opt/korvane", storage, home, environment, std::move(folder), std::move(services));
}
