#pragma once

#include "core/host_services.hpp"

namespace korvane::posix {

// Recursive watches on inotify: one watch per folder, added as folders appear, read by a
// thread of the watch's own. Links are never followed below the watched folder.
class InotifyWatcher final : public FolderWatcher {
public:
    Result<std::unique_ptr<Watch>> watch(const std::string& folder, WatchCallback callback) override;
};

}  // namespace korvane::posix
