/*
 * Reads whole files, parses JSON data files and replaces files in one step. Reading reports a
 * problem as nullopt in readFile, which readJsonFile turns into a Failure with the path. Writing
 * goes from writeJsonFile through writeFileAtomic, which fills a temporary file and renames it
 * over the target once the content is complete. System errors are worded from errno, so the
 * message has to be built before another system call.
 */
#include "files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "failure.hpp"

namespace qap {

// The error_code overload keeps a missing path from throwing; a folder also gives nullopt.
std::optional<std::string> readFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    // An empty file inserts nothing and sets the fail bit of the stringstream, yet str() still
    // gives "", so it counts as read.
    out << in.rdbuf();
    return out.str();
}

Json readJsonFile(const fs::path& path) {
    const auto content = readFile(path);
    if (!content) throw Failure("cannot read " + path.string());
    try {
        return Json::parse(*content);
    } catch (const Json::exception& error) {
        throw Failure(path.string() + " is not valid JSON: " + error.what());
    }
}

namespace {

std::string systemError(const std::string& what, const fs::path& path) {
    return "cannot " + what + " " + path.string() + ": " + std::strerror(errno);
}

void writeAll(int fd, const std::string& content, const fs::path& path) {
    std::size_t done = 0;
    // write may take only part of the data: if 4 of 10 bytes are taken, the next round offers the
    // remaining 6. A call interrupted by a signal is repeated.
    while (done < content.size()) {
        const auto n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Failure(systemError("write", path));
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

void writeFileAtomic(const fs::path& path, const std::string& content, unsigned mode) {
    std::error_code ignored;
    // An error here is ignored because the open below then fails and reports it.
    fs::create_directories(path.parent_path(), ignored);
    std::random_device seed;
    const fs::path temporary = path.string() + ".tmp" + std::to_string(seed() % 1000000);
    // O_EXCL makes a clash with an existing temporary name an error instead of overwriting that
    // file.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) throw Failure(systemError("create", temporary));
    try {
        writeAll(fd, content, temporary);
        // Flushed before the rename, so the new name does not point at content that has not been
        // written out.
        if (::fsync(fd) != 0) throw Failure(systemError("write", temporary));
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    ::close(fd);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Built before unlink, which may change errno.
        const auto message = systemError("replace", path);
        ::unlink(temporary.c_str());
        throw Failure(message);
    }
}

void writeJsonFile(const fs::path& path, const Json& value) { writeFileAtomic(path, writeDataFile(value)); }

std::string displayPath(const fs::path& path, const fs::path& base) {
    // Works on the text of the paths only, without following links. With base /p, /p/a/b.mpr gives
    // "a/b.mpr", while /q/x gives "../q/x" and is shown unchanged. The result is empty when only
    // one of the two is absolute.
    const auto relative = path.lexically_normal().lexically_relative(base.lexically_normal());
    if (relative.empty() || *relative.begin() == "..") return path.string();
    return relative.generic_string();
}

}  // namespace qap
