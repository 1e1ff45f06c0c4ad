/*
 * Watches a folder tree, using a stack of folders still to visit. Each folder is watched before it
 * is listed, so a subfolder created meanwhile shows up in the listing or as an event.
 */
#include <dirent.h>
#include <sys/inotify.h>

#include <string>
#include <vector>

#include "floors.hpp"

namespace korvane::bench {

int bareWatch(const std::string& root, size_t& watches) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return -1;
    constexpr uint32_t kEvents = IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE |
                                 IN_DELETE_SELF | IN_ONLYDIR;
    watches = 0;
    std::vector<std::string> stack{root};
    while (!stack.empty()) {
        const std::string folder = std::move(stack.back());
        stack.pop_back();
        // IN_ONLYDIR and IN_DONT_FOLLOW make this fail for files and links; a folder that fails is
        // not counted and nothing below it is visited.
        if (::inotify_add_watch(fd, folder.c_str(), kEvents | IN_DONT_FOLLOW) < 0) continue;
        ++watches;
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) continue;
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (entry->d_type != DT_DIR || name[0] == '.') continue;  // the trees have no hidden folders
            stack.push_back(folder + "/" + name);
        }
        ::closedir(dir);
    }
    return fd;
}

}  // namespace korvane::bench
