/*
 * Decides through an flock and a Unix socket, both named after one key in a private folder,
 * whether this process owns that key or talks to the one that does. claimInstance tries the lock
 * first: the winner sweeps leftovers and listens, while a loser connects to the holder's socket or
 * retries until its patience runs out. Requests and answers then cross the connection as one line
 * each, handOver on one end and readSecondStart with answerSecondStart on the other. The lock
 * decides ownership, so socket files may be removed only by a process holding the matching lock.
 */
#include "instance_claim.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "core/paths.hpp"

namespace korvane::posix {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLockSuffix = ".lock";
constexpr const char* kSocketSuffix = ".socket";

Error systemError(const std::string& what, int code) { return Error(what, {osErrorText(code)}); }

// A folder that this user owns and no one else can enter or write: a socket or lock in it can
// only be reached, swapped or squatted by this user's own programs.
Status privateFolder(const std::string& path) {
    // An existing path is no failure yet: it has to pass the same checks as a new folder. lstat
    // keeps a link from passing as the folder it points to.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return systemError("cannot make " + path, errno);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return systemError("cannot read " + path, errno);
    // Any group or other bit refuses the folder: 0750 & 077 leaves 050, while 0700 leaves 0.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return Error(path + " is not a private folder of this user");
    return success();
}

// Device and inode together identify a file. A name that no longer exists makes stat fail, which
// counts as not the same file.
bool sameFile(int fd, const std::string& path) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// The lock when it was free. A lock file removed by a sweep while this process waited for it
// locks nothing any more, so the lock only counts while the name still leads to the file locked.
Result<std::optional<Descriptor>> tryLock(const std::string& path, bool create) {
    while (true) {
        const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
        Descriptor fd(::open(path.c_str(), flags, 0600));
        if (fd.get() < 0) {
            if (!create && errno == ENOENT) return std::optional<Descriptor>();
            return systemError("cannot open " + path, errno);
        }
        // flock belongs to this open of the file, so every return or retry that drops `fd` also
        // gives up the lock. LOCK_NB makes a held lock come back as an empty optional instead of a
        // wait.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) return std::optional<Descriptor>();
            if (errno == EINTR) continue;
            return systemError("cannot lock " + path, errno);
        }
        if (sameFile(fd.get(), path)) return std::optional<Descriptor>(std::move(fd));
        // With `create`, the next round opens or makes the file the name now stands for; without
        // it, a vanished lock needs no sweeping.
        if (!create) return std::optional<Descriptor>();
    }
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // Strictly longer, so a file named just ".lock", which would give an empty key, does not
    // match.
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Instances killed without a chance to clean up leave their two files; a lock that nobody holds
// is such a leftover. Removed while held, so that no one can take it in between.
void sweepLeftovers(const std::string& folder, const std::string& ownKey) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!endsWith(name, kLockSuffix)) continue;
        const std::string key = name.substr(0, name.size() - std::string(kLockSuffix).size());
        if (key == ownKey) continue;
        const std::string lockPath = joinPath(folder, name);
        // `lock` lives to the end of this round, so both unlinks happen while it is held. Errors,
        // locks in use and files already gone are all skipped.
        auto lock = tryLock(lockPath, false);
        if (!lock || !lock.value()) continue;
        ::unlink(joinPath(folder, key + kSocketSuffix).c_str());
        ::unlink(lockPath.c_str());
    }
    ::closedir(dir);
}

Result<sockaddr_un> socketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for a terminating zero, which the zeroed struct supplies: with
    // Linux's 108-byte sun_path, 107 bytes fit and 108 are refused.
    if (path.size() >= sizeof(address.sun_path)) return Error(path + " is too long for a socket");
    path.copy(address.sun_path, path.size());
    return address;
}

// Call only with the key's lock held: the unlink would otherwise cut a live instance off from
// later starts. Any failure gives an empty descriptor, which claimInstance passes on as an empty
// listener.
Descriptor listenAt(const std::string& path) {
    auto address = socketAddress(path);
    if (!address) return Descriptor();
    ::unlink(path.c_str());  // a leftover of an instance that ended without cleaning up
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) return Descriptor();
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address.value()), sizeof(sockaddr_un)) != 0 ||
        ::listen(fd.get(), 16) != 0) {
        return Descriptor();
    }
    return fd;
}

bool peerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

Descriptor connectTo(const std::string& path) {
    auto address = socketAddress(path);
    if (!address) return Descriptor();
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return Descriptor();
    int result;
    do {
        result = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address.value()), sizeof(sockaddr_un));
    } while (result != 0 && errno == EINTR);
    if (result != 0 || !peerIsThisUser(fd.get())) return Descriptor();
    return fd;
}

bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that could end
        // the process. A send may take only part of the bytes, hence the loop.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// One line, without its line feed; nullopt when the peer sends more than a message's worth, or
// nothing complete before the deadline.
std::optional<std::string> readLine(int fd, Clock::time_point deadline) {
    std::string line;
    char buffer[4096];
    while (true) {
        // Recomputed each round against a fixed deadline, so a peer sending byte by byte gains no
        // extra time. Less than a millisecond left rounds down to 0 and counts as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        line.append(buffer, static_cast<size_t>(n));
        // Bytes after the first line feed are dropped. The size is tested only after a read
        // without one, so `line` can exceed the limit by at most one 4096-byte buffer.
        if (const size_t end = line.find('\n'); end != std::string::npos) return line.substr(0, end);
        if (line.size() > kMaxSecondStartMessage) return std::nullopt;
    }
}

}  // namespace

Result<std::string> instanceFolder(const EnvironmentReader& env, const std::string& tmp) {
    const std::string name = "korvane-companion";
    // The XDG rules: the runtime folder is the user's alone, else it is not used at all.
    if (const auto runtime = env("XDG_RUNTIME_DIR"); runtime && !runtime->empty() && runtime->front() == '/') {
        struct stat info {};
        if (::stat(runtime->c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
            (info.st_mode & 077) == 0) {
            const std::string folder = joinPath(*runtime, name);
            if (privateFolder(folder)) return folder;
        }
    }
    // The temporary folder is shared between users, so the name carries the user id: 1000 gives
    // "korvane-companion-1000". An unusable runtime folder also ends up here, its error dropped.
    const std::string folder = joinPath(tmp.empty() ? "/tmp" : tmp, name + "-" + std::to_string(::geteuid()));
    if (const Status made = privateFolder(folder); !made) return made.error();
    return folder;
}

Result<InstanceClaim> claimInstance(const std::string& folder, const std::string& key,
                                    std::chrono::milliseconds patience) {
    const std::string lockPath = joinPath(folder, key + kLockSuffix);
    const std::string socketPath = joinPath(folder, key + kSocketSuffix);
    const auto deadline = Clock::now() + patience;
    while (true) {
        // Tried again before each connection attempt, so a holder that ends during the wait is
        // replaced by this process.
        auto lock = tryLock(lockPath, true);
        if (!lock) return lock.error();
        if (lock.value()) {
            sweepLeftovers(folder, key);
            OwnInstance own{std::move(*lock.value()), listenAt(socketPath)};
            return InstanceClaim(std::move(own));
        }
        if (Descriptor connection = connectTo(socketPath); connection.get() >= 0)
            return InstanceClaim(RunningInstance{std::move(connection)});
        // The holder is making its socket, or has just ended.
        if (Clock::now() >= deadline) return Error(kNoAnswer);
        // The deadline is tested after an attempt, so even zero patience gets one try at both lock
        // and socket.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

Status handOver(const RunningInstance& running, const SecondStart& request, std::chrono::milliseconds patience) {
    const int fd = running.connection.get();
    // The line feed ends the message for readLine, so the encoded request must not contain one
    // itself. Patience starts counting only after the send.
    if (!sendAll(fd, encodeSecondStart(request) + "\n")) return Error(kNoAnswer);
    ::shutdown(fd, SHUT_WR);
    const auto answer = readLine(fd, Clock::now() + patience);
    if (!answer) return Error(kNoAnswer);
    return decodeSecondStartAnswer(*answer);
}

Descriptor acceptSecondStart(int listener) {
    while (true) {
        // Accepted sockets do not inherit the listener's non-blocking mode on Linux. With nobody
        // waiting, a non-blocking listener fails with EAGAIN and the result is empty.
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) return Descriptor(fd);
        if (errno != EINTR) return Descriptor();
    }
}

std::optional<SecondStart> readSecondStart(int connection, std::chrono::milliseconds patience) {
    // Checked before any byte is read, so another user's request never reaches the decoder.
    if (!peerIsThisUser(connection)) return std::nullopt;
    const auto line = readLine(connection, Clock::now() + patience);
    if (!line) return std::nullopt;
    return decodeSecondStart(*line);
}

void answerSecondStart(int connection, const Status& outcome) {
    // The send's result is ignored: a peer that has gone loses only its answer.
    sendAll(connection, encodeSecondStartAnswer(outcome) + "\n");
}

}  // namespace korvane::posix
