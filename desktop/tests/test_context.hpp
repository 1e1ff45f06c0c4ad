#pragma once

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
