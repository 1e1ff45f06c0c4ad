#include "host_context.hpp"

namespace korvane {

HostContext::HostContext(ScriptSender events, std::string exeDir, std::string storage, std::string home,
                         ProcessEnvironment environment, std::optional<std::string> folder)
    : events_(std::move(events)),
      exeDir_(std::move(exeDir)),
      storage_(std::move(storage)),
      home_(std::move(home)),
      environment_(std::move(environment)),
      folder_(std::move(folder)) {}

std::optional<std::string> HostContext::folder() const {
    std::lock_guard lock(folderLock_);
    return folder_;
}

void HostContext::setFolder(std::optional<std::string> folder) {
    std::lock_guard lock(folderLock_);
    folder_ = std::move(folder);
}

void HostContext::replaceWatch(std::unique_ptr<Watch> watch) {
    std::lock_guard lock(watchLock_);
    watch_.reset();  // the old watch stops before the new one is kept
    watch_ = std::move(watch);
}

void HostContext::addPending(const std::string& path, std::string kind) {
    std::lock_guard lock(pendingLock_);
    pending_[path] = std::move(kind);
}

std::unordered_map<std::string, std::string> HostContext::takePending() {
    std::lock_guard lock(pendingLock_);
    std::unordered_map<std::string, std::string> taken;
    taken.swap(pending_);
    return taken;
}

}  // namespace korvane
