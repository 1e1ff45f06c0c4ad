#include "core/file_inside.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/paths.hpp"
#include "descriptor.hpp"

namespace korvane {
namespace {

using posix::Descriptor;
using Verdict = FileInside::Verdict;

FileInside unopenable(int error) {
    FileInside file;
    file.error = error;
    return file;
}

FileInside refused(Verdict verdict) {
    FileInside file;
    file.verdict = verdict;
    return file;
}

std::string descriptorLink(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The path the system holds for an open descriptor, links resolved when it was opened.
std::optional<std::string> pathOf(int fd) {
    const std::string link = descriptorLink(fd);
    std::string path(PATH_MAX, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), path.data(), path.size());
        if (n < 0) return std::nullopt;
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::optional<std::string> resolvedFolder(const std::string& folder) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

int readAll(int fd, std::string& into) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        into.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

FileInside openFileInside(const std::string& folder, const std::string& path, bool readContent) {
    if (path.find('\0') != std::string::npos) return unopenable(ENOENT);  // no file has such a name
    // O_PATH finds the file without opening it: a device or a pipe behind a link does nothing.
    Descriptor found(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (found.get() < 0) return unopenable(errno);
    struct stat info {};
    if (::fstat(found.get(), &info) != 0) return unopenable(errno);
    if (!S_ISREG(info.st_mode)) return refused(Verdict::NotAFile);

    const auto resolved = pathOf(found.get());
    const auto inside = resolvedFolder(folder);
    if (!resolved || !inside || !isInside(*inside, *resolved)) return refused(Verdict::Outside);

    FileInside file;
    file.verdict = Verdict::Opened;
    file.resolvedPath = *resolved;
    if (readContent) {
        // Opened again through the descriptor that was checked: the same file, whatever the
        // path names by now.
        Descriptor opened(::open(descriptorLink(found.get()).c_str(), O_RDONLY | O_CLOEXEC));
        if (opened.get() < 0) return unopenable(errno);
        if (const int error = readAll(opened.get(), file.bytes)) return unopenable(error);
    }
    return file;
}

}  // namespace korvane
