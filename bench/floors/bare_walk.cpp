/*
 * Walks a folder tree with an explicit stack instead of recursion, so only one directory handle is
 * open at a time. bareWalk pops a folder, lets isFolder sort its entries, pushes subfolders back
 * with their level and tests all other names against the suffix.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "floors.hpp"

namespace korvane::bench {
namespace {

bool endsWithIgnoringAsciiCase(const char* name, const std::string& suffix) {
    const size_t length = std::strlen(name);
    if (length < suffix.size()) return false;
    return ::strncasecmp(name + length - suffix.size(), suffix.c_str(), suffix.size()) == 0;
}

bool isFolder(DIR* dir, const dirent* entry) {
    // Some file systems report no type, and only then is a stat paid for. Neither path follows
    // links, so a link to a folder is not entered and cannot cause a loop.
    if (entry->d_type != DT_UNKNOWN) return entry->d_type == DT_DIR;
    struct stat info;
    return ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<std::string> bareWalk(const std::string& root, int depth, size_t cap,
                                  const std::string& extension) {
    std::vector<std::pair<std::string, int>> stack{{root, 0}};
    std::vector<std::string> found;
    while (!stack.empty()) {
        // Moved out first, because pop_back destroys the element.
        auto [folder, level] = std::move(stack.back());
        stack.pop_back();
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) continue;
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            if (isFolder(dir, entry)) {
                // With depth 1, folders directly under the root are read, but theirs are not.
                if (level < depth) stack.emplace_back(folder + "/" + name, level + 1);
            } else if (endsWithIgnoringAsciiCase(name, extension)) {
                found.push_back(folder + "/" + name);
                if (found.size() == cap) {
                    ::closedir(dir);
                    return found;
                }
            }
        }
        ::closedir(dir);
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace korvane::bench
