/*
 * Holds the state that the host's threads share. The values set at construction have no setters
 * and are read without a lock, while the folder, window geometry, watch and pending changes each
 * have their own mutex. Getters return copies, so a caller never holds a reference into guarded
 * data.
 */
#include "host_context.hpp"

namespace korvane {

HostContext::HostContext(ScriptSender events, std::string exeDir, std::string storage, std::string home,
                         ProcessEnvironment environment, std::optional<std::string> folder,
                         HostServices services)
    : events_(std::move(events)),
      exeDir_(std::move(exeDir)),
      storage_(std::move(storage)),
      home_(std::move(home)),
      environment_(std::move(environment)),
      services_(std::move(services)),
      folder_(std::move(folder)) {}

std::optional<std::string> HostContext::folder() const {
    std::lock_guard lock(folderLock_);
    return folder_;
}

void HostContext::setFolder(std::optional<std::string> folder) {
    std::lock_guard lock(folderLock_);
    folder_ = std::move(folder);
}

std::optional<WindowGeometry> HostContext::windowGeometry() const {
    std::lock_guard lock(windowLock_);
    return window_;
}

void HostContext::setWindowGeometry(std::optional<WindowGeometry> geometry) {
    std::lock_guard lock(windowLock_);
    window_ = std::move(geometry);
}

// The callback runs with the watch lock held, so it must not call replaceWatch itself: the mutex
// is not recursive.
void HostContext::replaceWatch(const std::function<std::unique_ptr<Watch>()>& start) {
    std::lock_guard lock(watchLock_);
    watch_.reset();
    if (start) watch_ = start();
}

void HostContext::addPending(const std::vector<std::string>& paths, const std::string& kind) {
    std::lock_guard lock(pendingLock_);
    for (const auto& path : paths) pending_[path] = kind;
}

std::unordered_map<std::string, std::string> HostContext::takePending() {
    std::lock_guard lock(pendingLock_);
    std::unordered_map<std::string, std::string> taken;
    // Swapping keeps the lock brief; the caller builds its scripts from the taken map while new
    // changes collect in the empty one.
    taken.swap(pending_);
    return taken;
}

}  // namespace korvane
