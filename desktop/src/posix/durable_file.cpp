#include "core/durable_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace korvane {
namespace {

Status failure(int code) { return Error(osErrorText(code)); }

Status writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure(errno);
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return success();
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

Status replaceFileDurably(const std::string& temporary, const std::string& target, std::string_view bytes) {
    // Made anew, never opened through whatever holds the name: a link placed there (to a file
    // of the user's elsewhere, symbolic or hard) would otherwise have that file overwritten.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return failure(errno);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return failure(errno);
    Status written = writeAll(fd, bytes);
    // Without the flush a crash after the move could leave an empty or partial state.json.
    if (written && ::fsync(fd) != 0) written = failure(errno);
    if (::close(fd) != 0 && written) written = failure(errno);
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) written = failure(errno);
    if (!written) {
        ::unlink(temporary.c_str());
        return written;
    }
    // The move itself lives in the folder; flush it too so that it survives a power cut. The file
    // is complete either way, so a folder that cannot be flushed is no failure of the write.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return success();
}

}  // namespace korvane
