#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace korvane {

// A running watch on the open folder; dropping it stops it.
class Watch {
public:
    virtual ~Watch() = default;
};

// Hands a script to the main thread for the page. Callable from any thread; never blocks for long.
// A reply names the page load whose request it answers, so that it never reaches a later page.
using ScriptSender = std::function<void(std::string script, std::optional<uint64_t> pageLoad)>;

// Values the host reads from its process environment once at start-up.
struct ProcessEnvironment {
    std::string tmp;      // the system's folder for temporary files, as the system reports it
    std::string pathVar;  // PATH, or "" when unset or not valid UTF-8
};

// The host's one shared record. The three locks (folder, watch, pending changes) are
// independent and never held together.
class HostContext {
public:
    HostContext(ScriptSender events, std::string exeDir, std::string storage, std::string home,
                ProcessEnvironment environment, std::optional<std::string> folder);

    void postScript(std::string script) const { events_(std::move(script), std::nullopt); }
    void postReply(std::string script, uint64_t pageLoad) const { events_(std::move(script), pageLoad); }

    const std::string& exeDir() const { return exeDir_; }
    const std::string& storage() const { return storage_; }
    const std::string& home() const { return home_; }
    const ProcessEnvironment& environment() const { return environment_; }

    std::optional<std::string> folder() const;
    void setFolder(std::optional<std::string> folder);

    // Replaces the current watch (dropping the old one first) under the watch lock.
    void replaceWatch(std::unique_ptr<Watch> watch);

    // Records a change; the latest kind of a path wins.
    void addPending(const std::string& path, std::string kind);
    // Takes every pending change out, leaving none.
    std::unordered_map<std::string, std::string> takePending();

private:
    ScriptSender events_;
    std::string exeDir_;
    std::string storage_;
    std::string home_;
    ProcessEnvironment environment_;

    mutable std::mutex folderLock_;
    std::optional<std::string> folder_;

    std::mutex watchLock_;
    std::unique_ptr<Watch> watch_;

    std::mutex pendingLock_;
    std::unordered_map<std::string, std::string> pending_;
};

}  // namespace korvane
