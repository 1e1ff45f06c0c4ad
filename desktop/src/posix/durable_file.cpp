#include "core/durable_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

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

// Made anew, never opened through whatever holds the name: a link placed there (to a file of the
// user's elsewhere, symbolic or hard) would otherwise have that file overwritten.
int createNew(const std::string& path, mode_t mode) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

// Writes, flushes and closes `fd`, then moves `temporary` over `target`; the temporary file is
// gone afterwards either way.
Status finish(int fd, const std::string& temporary, const std::string& target, std::string_view bytes) {
    Status written = writeAll(fd, bytes);
    // Without the flush a crash after the move could leave an empty or partial file.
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

// ".<name>." and six random letters and digits, beside the target; a long name is cut so that
// the temporary one still fits the file system's limit of 255 bytes.
std::string temporaryBeside(const std::string& target, std::mt19937_64& random) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = "." + target.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 200) + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return folder + name;
}

}  // namespace

Status replaceFileDurably(const std::string& temporary, const std::string& target, std::string_view bytes) {
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return failure(errno);
    const int fd = createNew(temporary, 0666);
    if (fd < 0) return failure(errno);
    return finish(fd, temporary, target, bytes);
}

Status writeFileDurably(const std::string& target, std::string_view bytes) {
    // A file that is replaced keeps who may read it; a new one gets the usual mode under the umask.
    struct stat existing {};
    const bool replacing = ::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    std::mt19937_64 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = temporaryBeside(target, random);
        const int fd = createNew(temporary, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return failure(errno);
        }
        if (replacing && ::fchmod(fd, existing.st_mode & 0777) != 0) {
            const int code = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return failure(code);
        }
        return finish(fd, temporary, target, bytes);
    }
    return failure(EEXIST);
}

}  // namespace korvane
