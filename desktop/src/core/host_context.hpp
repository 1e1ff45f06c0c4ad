#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host_services.hpp"
#include "window_geometry.hpp"

namespace korvane {

// Hands a script to the main thread for the page. Callable from any thread; never blocks for long.
// A reply names the page load whose request it answers, so that it never reaches a later page.
using ScriptSender = std::function<void(std::string script, std::optional<uint64_t> pageLoad)>;

// Values the host reads from its process environment once at start-up.
struct ProcessEnvironment {
    std::string tmp;      // the system's folder for temporary files, as the system reports it
    std::string pathVar;  // PATH, or "" when unset or not valid UTF-8
};

// The host's one shared record. Its locks (folder, watch, pending changes, window) are
// independent and never held together.
class HostContext {
public:
    HostContext(ScriptSender events, std::string exeDir, std::string storage, std::string home,
                ProcessEnvironment environment, std::optional<std::string> folder,
                HostServices services = {});

    void postScript(std::string script) const { events_(std::move(script), std::nullopt); }
    void postReply(std::string script, uint64_t pageLoad) const { events_(std::move(script), pageLoad); }

    const std::string& exeDir() const { return exeDir_; }
    const std::string& storage() const { return storage_; }
    const std::string& home() const { return home_; }
    const ProcessEnvironment& environment() const { return environment_; }
    const HostServices& services() const { return services_; }

    std::optional<std::string> folder() const;
    void setFolder(std::optional<std::string> folder);

    // The main window's last normal geometry, written into the state file with every save;
    // none until it is read from the file or the window reports it.
    std::optional<WindowGeometry> windowGeometry() const;
    void setWindowGeometry(std::optional<WindowGeometry> geometry);

    // Under the watch lock: drops the current watch, then keeps what `start` makes (none for null).
    // The old watch stops before the new one starts, so no folder is ever watched twice.
    void replaceWatch(const std::function<std::unique_ptr<Watch>()>& start);

    // Records the changes of one event; the latest kind of a path wins.
    void addPending(const std::vector<std::string>& paths, const std::string& kind);
    // Takes every pending change out, leaving none.
    std::unordered_map<std::string, std::string> takePending();

private:
    ScriptSender events_;
    std::string exeDir_;
    std::string storage_;
    std::string home_;
    ProcessEnvironment environment_;
    HostServices services_;

    mutable std::mutex folderLock_;
    std::optional<std::string> folder_;

    std::mutex watchLock_;
    std::unique_ptr<Watch> watch_;

    std::mutex pendingLock_;
    std::unordered_map<std::string, std::string> pending_;

    mutable std::mutex windowLock_;
    std::optional<WindowGeometry> window_;
};

}  // namespace korvane
