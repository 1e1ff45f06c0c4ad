// saveState when the data folder misbehaves: links placed where the temporary file goes, a write
// cut short, a full disk and a read-only data folder. Each failure is a clear error, the old
// state.json stays whole and no temporary file is left behind.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/dispatch.hpp"
#include "core/file_io.hpp"
#include "core/state_file.hpp"
#include "temp_folder.hpp"
#include "test_context.hpp"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

const Json kOld = {{"global", {{"kept", true}}}};
const Json kNew = {{"global", {{"padding", std::string(1 << 20, 'n')}}}};

Result<Json> save(const std::string& storage, const Json& state) {
    auto context = makeContext(storage, std::make_shared<ScriptLog>());
    return dispatch(*context, "saveState", {{"state", state}});
}

// Runs `body` in a child process, for what must not touch this one (limits, mounts); the child
// says what went wrong in `message`. Exit code 77 means it could not set itself up.
struct Outcome {
    int code = -1;
    std::string message;
};
constexpr int kCannotSetUp = 77;

Outcome inChild(const std::function<int(std::string& message)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string message;
        const int code = body(message);
        (void)!::write(fds[1], message.data(), message.size());
        ::_exit(code);
    }
    ::close(fds[1]);
    Outcome outcome;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        outcome.message.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

// In the child: the save fails with `expected`, and the old file and no temporary are left.
int expectRefusedSave(const std::string& storage, const std::string& expected, std::string& message) {
    const auto saved = save(storage, kNew);
    if (saved) return message = "the save succeeded", 1;
    if (saved.error().text() != expected) return message = "the save failed with: " + saved.error().text(), 1;
    if (readState(storage) != kOld) return message = "the old state.json is not whole", 1;
    if (fs::exists(stateTemporaryPath(storage))) return message = "state.json.tmp was left behind", 1;
    return 0;
}

}  // namespace

TEST(SaveStateFaults, NeverWritesThroughALinkWhereTheTemporaryGoes) {
    TempFolder root;
    const std::string storage = root.sub("Korvane Companion");
    const std::string precious = root.write("precious.txt", "the user's own file");
    fs::create_directories(storage);
    for (const bool hard : {false, true}) {
        if (hard) {
            fs::create_hard_link(precious, stateTemporaryPath(storage));
        } else {
            fs::create_symlink(precious, stateTemporaryPath(storage));
        }
        ASSERT_TRUE(save(storage, kOld)) << (hard ? "hard link" : "symbolic link");
        EXPECT_EQ(readWholeFile(precious), "the user's own file") << (hard ? "hard link" : "symbolic link");
        EXPECT_EQ(readState(storage), kOld);
        EXPECT_FALSE(fs::exists(stateTemporaryPath(storage)));
    }
}

TEST(SaveStateFaults, AWriteCutShortLeavesTheOldFile) {
    TempFolder root;
    const std::string storage = root.sub("Korvane Companion");
    ASSERT_TRUE(save(storage, kOld));
    // Files may grow to 64 KiB only: the new state's write stops part way, as on a full disk.
    const Outcome outcome = inChild([&](std::string& message) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return message = "setrlimit failed", kCannotSetUp;
        return expectRefusedSave(storage, "File too large (os error 27)", message);
    });
    EXPECT_EQ(outcome.code, 0) << outcome.message;
    EXPECT_EQ(readState(storage), kOld);
}

TEST(SaveStateFaults, AFullOrReadOnlyDataFolderGivesTheSystemsTextAndKeepsTheOldFile) {
    TempFolder root;
    const std::string disk = root.sub("disk");
    fs::create_directories(disk);
    const std::string storage = disk + "/Korvane Companion";
    // A small file system of its own, mounted in a mount namespace of the child's alone.
    const Outcome outcome = inChild([&](std::string& message) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return message = std::string("unshare: ") + std::strerror(errno), kCannotSetUp;
        if (uid != 0) {
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
            return message = std::string("mount: ") + std::strerror(errno), kCannotSetUp;

        if (!save(storage, kOld)) return message = "the first save failed", 1;
        if (expectRefusedSave(storage, "No space left on device (os error 28)", message) != 0) return 1;
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return message = std::string("remount: ") + std::strerror(errno), kCannotSetUp;
        return expectRefusedSave(storage, "Read-only file system (os error 30)", message);
    });
    if (outcome.code == kCannotSetUp) GTEST_SKIP() << "no file system of our own here: " << outcome.message;
    EXPECT_EQ(outcome.code, 0) << outcome.message;
}
