#include "inotify_watcher.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <unordered_map>
#include <vector>

#include "descriptor.hpp"

namespace korvane::posix {
namespace {

namespace fs = std::filesystem;

// Everything that can change a file or folder's name, content or attributes. Opening, reading
// and closing are left out: they change nothing.
constexpr uint32_t kEvents =
    IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_DELETE_SELF;
// The watched folder itself is also followed when it moves away: its watch would go with it.
constexpr uint32_t kRootEvents = kEvents | IN_MOVE_SELF | IN_ONLYDIR;
// How often a watched folder that went away is looked for again.
constexpr int kLookAgainMilliseconds = 250;

std::string join(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

bool isUnder(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) &&
                              (folder.back() == '/' || path[folder.size()] == '/'));
}

Error watchError(int code) {
    if (code == ENOSPC) {
        return Error("the system's limit of watched folders is reached (fs.inotify.max_user_watches)",
                     {osErrorText(code)});
    }
    return Error(osErrorText(code));
}

class InotifyWatch final : public Watch {
public:
    InotifyWatch(Descriptor inotify, Descriptor stop, std::string root, WatchCallback callback)
        : inotify_(std::move(inotify)),
          stop_(std::move(stop)),
          root_(std::move(root)),
          callback_(std::move(callback)) {}

    ~InotifyWatch() override {
        if (thread_.joinable()) {
            const uint64_t one = 1;
            (void)!::write(stop_.get(), &one, sizeof one);
            thread_.join();
        }
    }

    // The folder itself (links followed) and every folder below it.
    Status start() {
        const int wd = ::inotify_add_watch(inotify_.get(), root_.c_str(), kRootEvents);
        if (wd < 0) return watchError(errno);
        rootWatch_ = wd;
        folders_[wd] = root_;
        if (const Status below = watchBelow(root_, nullptr); !below) return below;
        thread_ = std::thread([this] { readEvents(); });
        return success();
    }

private:
    // Watches the folders below `folder`. With `created`, also reports everything found there as
    // created: it appeared before its folder's watch could see it.
    Status watchBelow(const std::string& folder, std::vector<std::string>* created) {
        std::vector<std::string> stack{folder};
        while (!stack.empty()) {
            const std::string current = std::move(stack.back());
            stack.pop_back();
            std::error_code error;
            for (fs::directory_iterator it(current, error), end; !error && it != end; it.increment(error)) {
                const std::string path = join(current, it->path().filename().string());
                if (created) created->push_back(path);
                std::error_code typeError;
                if (it->symlink_status(typeError).type() != fs::file_type::directory) continue;
                const int wd =
                    ::inotify_add_watch(inotify_.get(), path.c_str(), kEvents | IN_ONLYDIR | IN_DONT_FOLLOW);
                if (wd < 0) {
                    // A folder that went away or cannot be read has nothing to report.
                    if (errno == ENOSPC || errno == ENOMEM) return watchError(errno);
                    continue;
                }
                folders_[wd] = path;
                stack.push_back(path);
            }
        }
        return success();
    }

    void unwatchBelow(const std::string& folder) {
        for (auto it = folders_.begin(); it != folders_.end();) {
            if (it->first != rootWatch_ && isUnder(it->second, folder)) {
                ::inotify_rm_watch(inotify_.get(), it->first);
                it = folders_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void report(WatchEvent::Class what, std::vector<std::string> paths) {
        WatchEvent event;
        event.what = what;
        event.paths = std::move(paths);
        callback_(WatchReport(std::move(event)));
    }

    void handle(const inotify_event& event) {
        if (event.mask & IN_Q_OVERFLOW) {
            callback_(WatchReport(Error("too many changes at once: some were lost")));
            // Folders made in the lost moment would otherwise never be watched.
            watchBelow(root_, nullptr);
            return;
        }
        const auto folder = folders_.find(event.wd);
        if (folder == folders_.end()) return;
        if (event.wd == rootWatch_ && (event.mask & (IN_MOVE_SELF | IN_IGNORED))) {
            if (event.mask & IN_MOVE_SELF) report(WatchEvent::Class::Remove, {root_});  // gone from here
            loseRoot();
            return;
        }
        if (event.mask & IN_IGNORED) {
            folders_.erase(folder);
            return;
        }
        const std::string path = event.len > 0 ? join(folder->second, event.name) : folder->second;
        const bool isFolder = event.mask & IN_ISDIR;
        if (event.mask & IN_CREATE) {
            std::vector<std::string> created{path};
            if (isFolder) watchFolder(path, &created);
            report(WatchEvent::Class::Create, std::move(created));
        } else if (event.mask & (IN_MODIFY | IN_ATTRIB)) {
            report(WatchEvent::Class::Modify, {path});
        } else if (event.mask & IN_MOVED_FROM) {
            if (isFolder) unwatchBelow(path);  // it is gone from here, or comes back under another name
            report(WatchEvent::Class::Modify, {path});
        } else if (event.mask & IN_MOVED_TO) {
            if (isFolder) watchFolder(path, nullptr);
            report(WatchEvent::Class::Modify, {path});
        } else if (event.mask & IN_DELETE) {
            report(WatchEvent::Class::Remove, {path});
        } else if ((event.mask & IN_DELETE_SELF) && event.wd == rootWatch_) {
            // A folder below reports its own removal through its parent's watch.
            report(WatchEvent::Class::Remove, {path});
        }
    }

    void watchFolder(const std::string& path, std::vector<std::string>* created) {
        const int wd =
            ::inotify_add_watch(inotify_.get(), path.c_str(), kEvents | IN_ONLYDIR | IN_DONT_FOLLOW);
        if (wd < 0) return;  // gone again, or past the system's limit: nothing to do about it here
        folders_[wd] = path;
        std::vector<std::string> found;
        watchBelow(path, created ? &found : nullptr);
        if (created) created->insert(created->end(), found.begin(), found.end());
    }

    // The watched folder was deleted or moved away: nothing below it is watched any more, and
    // the folder is looked for again until it is back (a fresh clone at the same place, say).
    void loseRoot() {
        for (const auto& [wd, path] : folders_) ::inotify_rm_watch(inotify_.get(), wd);
        folders_.clear();
        rootWatch_ = -1;
    }

    // Everything in a folder made again appeared before its watch could see it: all of it is made.
    void lookForRoot() {
        const int wd = ::inotify_add_watch(inotify_.get(), root_.c_str(), kRootEvents);
        if (wd < 0) return;
        rootWatch_ = wd;
        folders_[wd] = root_;
        std::vector<std::string> created{root_};
        watchBelow(root_, &created);
        report(WatchEvent::Class::Create, std::move(created));
    }

    // The watch's thread: reads the queue as fast as it fills, so that a burst overflows it as
    // late as possible, until the watch is dropped.
    void readEvents() {
        alignas(inotify_event) char buffer[64 * 1024];
        pollfd fds[2] = {{inotify_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
        for (;;) {
            const int ready = ::poll(fds, 2, rootWatch_ < 0 ? kLookAgainMilliseconds : -1);
            if (ready < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            if (ready == 0) {
                lookForRoot();
                continue;
            }
            const ssize_t n = ::read(inotify_.get(), buffer, sizeof buffer);
            if (n <= 0) continue;  // EAGAIN or EINTR: poll again
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                handle(*event);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    Descriptor inotify_;
    Descriptor stop_;
    std::string root_;
    WatchCallback callback_;
    int rootWatch_ = -1;
    std::unordered_map<int, std::string> folders_;  // watch descriptor to folder path; the thread's own
    std::thread thread_;
};

}  // namespace

Result<std::unique_ptr<Watch>> InotifyWatcher::watch(const std::string& folder, WatchCallback callback) {
    Descriptor inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (inotify.get() < 0) return watchError(errno);
    Descriptor stop(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (stop.get() < 0) return Error(osErrorText(errno));
    auto watch =
        std::make_unique<InotifyWatch>(std::move(inotify), std::move(stop), folder, std::move(callback));
    if (const Status started = watch->start(); !started) return started.error();
    return std::unique_ptr<Watch>(std::move(watch));
}

}  // namespace korvane::posix
