#include "find_files.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "paths.hpp"
#include "text_case.hpp"

namespace korvane {
namespace {

namespace fs = std::filesystem;

bool isSkipped(std::string_view name, const std::vector<std::string>& skip) {
    return std::any_of(skip.begin(), skip.end(),
                       [&](const std::string& s) { return equalsIgnoringAsciiCase(name, s); });
}

// The next segment of `path` from `pos` on, moving `pos` past it and its separator.
std::string_view nextSegment(std::string_view path, size_t& pos) {
    const size_t end = std::min(path.find('/', pos), path.size());
    const std::string_view segment = path.substr(pos, end - pos);
    pos = end + 1;
    return segment;
}

}  // namespace

bool comparePathSegments(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i <= a.size() && j <= b.size()) {
        // std::string_view compares as unsigned bytes, and UTF-8 byte order is code-point order.
        const int order = nextSegment(a, i).compare(nextSegment(b, j));
        if (order != 0) return order < 0;
    }
    return i > a.size() && j <= b.size();  // the one with fewer segments comes first
}

std::vector<std::string> findFiles(const std::string& root, const std::vector<std::string>& skip,
                                   std::string_view extension) {
    const std::string ext = toLowerUnicode(extension);
    std::vector<std::pair<std::string, int>> stack{{root, 0}};
    std::vector<std::string> found;
    while (!stack.empty()) {
        auto [folder, depth] = std::move(stack.back());
        stack.pop_back();
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string& entryPath = it->path().native();
            const std::string_view name = std::string_view(entryPath).substr(entryPath.rfind('/') + 1);
            std::error_code typeError;
            // The entry's own type, as the listing gave it: a link to a folder is not a folder here.
            if (it->is_symlink(typeError) || !it->is_directory(typeError)) {
                if (lowerEndsWith(name, ext)) {
                    found.push_back(joinPath(folder, name));
                    if (found.size() == kFindFilesLimit) return found;
                }
            } else if (depth < kFindFilesDepth && !isSkipped(name, skip)) {
                stack.emplace_back(joinPath(folder, name), depth + 1);
            }
        }
    }
    std::sort(found.begin(), found.end(), comparePathSegments);
    return found;
}

}  // namespace korvane
