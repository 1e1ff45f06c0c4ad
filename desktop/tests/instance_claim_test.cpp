/*
 * Plays several starts of the program within one process, so a claim has to conflict with another
 * one even there. A start finds its private folder with instanceFolder, then calls claimInstance
 * with a key for its data folder and gets either the instance itself, with a listener, or a
 * connection to the one running. In the second case handOver sends the request and waits for the
 * answer, while the holder accepts, reads and answers on its listener. A claim lasts as long as
 * its OwnInstance object, so the tests steer who holds what by scope.
 */
#include "posix/instance_claim.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "temp_folder.hpp"

using namespace korvane;
using namespace korvane::posix;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Imitates an environment in which XDG_RUNTIME_DIR is the sole variable that can be set. The value
// is captured by copy, so the reader can outlive the argument.
EnvironmentReader runtimeDir(std::optional<std::string> value) {
    return [value](const char* name) -> std::optional<std::string> {
        return std::string(name) == "XDG_RUNTIME_DIR" ? value : std::nullopt;
    };
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    // lstat reports on a link itself rather than its target. If it fails, the zeroed struct gives
    // mode 0, which matches no expected mode.
    lstat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// A private folder for the claims, as instanceFolder makes it.
struct ClaimFolder {
    TempFolder root;
    std::string path = root.sub("claims");
    ClaimFolder() {
        fs::create_directory(path);
        // The mode is set explicitly because the one from create_directory depends on the
        // process's umask.
        chmod(path.c_str(), 0700);
    }
};

OwnInstance own(Result<InstanceClaim> claim) {
    // EXPECT is used because ASSERT can't stand in a function that returns a value. The caller
    // must keep the result: dropping it ends the claim at once.
    EXPECT_TRUE(claim);
    EXPECT_TRUE(std::holds_alternative<OwnInstance>(claim.value()));
    return std::move(std::get<OwnInstance>(claim.value()));
}

// Serves one second start the way the running window does, answering with `answer`.
std::thread serveOne(int listener, Status answer, std::optional<SecondStart>& received) {
    // `received` is captured by reference, so it must outlive the thread and be read only after
    // the join. The listener is a plain number here; its owner must keep it open meanwhile.
    return std::thread([listener, answer, &received] {
        pollfd waiting{listener, POLLIN, 0};
        // The wait is limited to five seconds, so a second start that never connects fails the
        // test instead of hanging it.
        ASSERT_EQ(poll(&waiting, 1, 5000), 1);
        Descriptor connection = acceptSecondStart(listener);
        ASSERT_GE(connection.get(), 0);
        received = readSecondStart(connection.get(), 5s);
        answerSecondStart(connection.get(), answer);
    });
}

}  // namespace

TEST(InstanceFolder, IsPrivateInTheRuntimeFolderElseInTheTemporaryOne) {
    TempFolder root;
    const std::string runtime = root.sub("run");
    fs::create_directory(runtime);
    chmod(runtime.c_str(), 0700);
    EXPECT_EQ(instanceFolder(runtimeDir(runtime), root.path()).value(), runtime + "/korvane-companion");
    EXPECT_EQ(modeOf(runtime + "/korvane-companion"), 0700u);

    // The name holds the effective user id, so users who share a temporary folder don't meet in
    // one place.
    const std::string fallback = root.sub("korvane-companion-" + std::to_string(geteuid()));
    // Unset, relative, or open to others: the runtime folder is not used.
    chmod(runtime.c_str(), 0755);
    for (const auto& value : {std::optional<std::string>(), std::optional<std::string>("run"),
                              std::optional<std::string>(runtime)}) {
        // Removed in each round, so the mode checked is that of a newly made folder and not of one
        // from the round before.
        fs::remove_all(fallback);
        EXPECT_EQ(instanceFolder(runtimeDir(value), root.path()).value(), fallback);
        EXPECT_EQ(modeOf(fallback), 0700u);
    }

    // In the shared temporary folder, a folder that someone else could enter or swap is refused.
    fs::remove_all(fallback);
    fs::create_directory(fallback);
    // An existing folder with too wide a mode is not narrowed and used, but refused.
    chmod(fallback.c_str(), 0755);
    EXPECT_EQ(instanceFolder(runtimeDir(std::nullopt), root.path()).error().text(),
              fallback + " is not a private folder of this user");
    fs::remove_all(fallback);
    fs::create_directory_symlink(runtime, fallback);
    EXPECT_FALSE(instanceFolder(runtimeDir(std::nullopt), root.path()));
}

TEST(ClaimInstance, TheFirstHoldsTheDataFolderAndASecondHandsItsRequestOver) {
    ClaimFolder folder;
    OwnInstance first = own(claimInstance(folder.path, "aaaa", 1s));
    ASSERT_GE(first.listener.get(), 0);

    auto second = claimInstance(folder.path, "aaaa", 1s);
    ASSERT_TRUE(second);
    ASSERT_TRUE(std::holds_alternative<RunningInstance>(second.value()));
    std::optional<SecondStart> received;
    // handOver blocks until it is answered, so the holder's side has to run on another thread.
    std::thread server = serveOne(first.listener.get(), Error("could not", {"because"}), received);
    const Status handed = handOver(std::get<RunningInstance>(second.value()), SecondStart{"/projects/B", "id_TIME7"}, 5s);
    // Joined before `received` is read, to avoid a data race, and before an ASSERT can return,
    // since destroying a thread that wasn't joined ends the program.
    server.join();
    EXPECT_EQ(received, (SecondStart{"/projects/B", "id_TIME7"}));
    ASSERT_FALSE(handed);
    // The holder's error crosses the connection as one text, with its detail joined on.
    EXPECT_EQ(handed.error().text(), "could not: because");

    // Another data folder is another instance.
    own(claimInstance(folder.path, "bbbb", 1s));
}

TEST(ClaimInstance, AHolderThatEndedIsTakenOver) {
    ClaimFolder folder;
    { OwnInstance ended = own(claimInstance(folder.path, "aaaa", 1s)); }
    // Its socket file is left behind, as after a kill; the next start listens anew.
    EXPECT_TRUE(fs::exists(folder.path + "/aaaa.socket"));
    // The leftover socket file doesn't count as a running instance. It has to make way, because
    // binding to a path that exists fails.
    OwnInstance next = own(claimInstance(folder.path, "aaaa", 1s));
    std::optional<SecondStart> received;
    std::thread server = serveOne(next.listener.get(), success(), received);
    auto second = claimInstance(folder.path, "aaaa", 1s);
    ASSERT_TRUE(second && std::holds_alternative<RunningInstance>(second.value()));
    EXPECT_TRUE(handOver(std::get<RunningInstance>(second.value()), SecondStart{}, 5s));
    server.join();
    EXPECT_EQ(received, SecondStart{});
}

TEST(ClaimInstance, AHolderThatNeverAnswersEndsTheWaitWithAnError) {
    ClaimFolder folder;
    OwnInstance silent = own(claimInstance(folder.path, "aaaa", 1s));
    // The claim is still held but can't be reached. The next start must not take it over, so it
    // waits its 200 ms and then gives up.
    silent.listener.reset();
    fs::remove(folder.path + "/aaaa.socket");
    const auto second = claimInstance(folder.path, "aaaa", 200ms);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().text(), kNoAnswer);

    // Listening but never answering: the second start gives up after its patience.
    OwnInstance mute = own(claimInstance(folder.path, "cccc", 1s));
    // Connecting works although nobody accepts, since the kernel queues the connection on a
    // listening socket. So the claim succeeds as a RunningInstance, and it is handOver that runs
    // out of time.
    auto third = claimInstance(folder.path, "cccc", 1s);
    ASSERT_TRUE(third && std::holds_alternative<RunningInstance>(third.value()));
    const Status handed = handOver(std::get<RunningInstance>(third.value()), SecondStart{}, 200ms);
    ASSERT_FALSE(handed);
    EXPECT_EQ(handed.error().text(), kNoAnswer);
}

TEST(ClaimInstance, RemovesLeftoversOfEndedInstancesOnly) {
    ClaimFolder folder;
    OwnInstance running = own(claimInstance(folder.path, "live", 1s));
    for (const char* name : {"dead.lock", "dead.socket", "notes.txt"}) {
        std::ofstream(folder.path + "/" + name) << "";
    }
    // Cleaning up is a side effect of claiming a different key. The "dead" files go because nobody
    // holds that claim; "notes.txt" stays, as it is neither a lock nor a socket.
    own(claimInstance(folder.path, "next", 1s));
    EXPECT_FALSE(fs::exists(folder.path + "/dead.lock"));
    EXPECT_FALSE(fs::exists(folder.path + "/dead.socket"));
    EXPECT_TRUE(fs::exists(folder.path + "/notes.txt"));
    EXPECT_TRUE(fs::exists(folder.path + "/live.lock"));
    EXPECT_TRUE(fs::exists(folder.path + "/live.socket"));
    // Files that exist prove little, so the live instance is asked once more: its claim still
    // holds and its socket can be reached.
    auto stillThere = claimInstance(folder.path, "live", 1s);
    EXPECT_TRUE(stillThere && std::holds_alternative<RunningInstance>(stillThere.value()));
}

TEST(ReadSecondStart, RefusesWhatIsNoRequest) {
    ClaimFolder folder;
    OwnInstance running = own(claimInstance(folder.path, "aaaa", 1s));
    // One line that isn't JSON, one text ten bytes over the size limit, and one well-formed object
    // without the line feed that ends a message.
    for (const std::string& sent : {std::string("not json\n"), std::string(kMaxSecondStartMessage + 10, 'x'),
                                    std::string(R"({"folder":"/p","startupId":""})")}) {
        auto second = claimInstance(folder.path, "aaaa", 1s);
        ASSERT_TRUE(second && std::holds_alternative<RunningInstance>(second.value()));
        const int fd = std::get<RunningInstance>(second.value()).connection.get();
        // Sending gets its own thread because a long message can fill the socket's buffer and
        // block until the other side reads. MSG_NOSIGNAL turns a closed connection into an error
        // instead of a signal that would end the process, as the reader may stop early.
        std::thread writer([&] {
            send(fd, sent.data(), sent.size(), MSG_NOSIGNAL);
            shutdown(fd, SHUT_WR);  // the last one lacks its line feed: cut short
        });
        pollfd waiting{running.listener.get(), POLLIN, 0};
        ASSERT_EQ(poll(&waiting, 1, 5000), 1);
        Descriptor connection = acceptSecondStart(running.listener.get());
        EXPECT_EQ(readSecondStart(connection.get(), 2s), std::nullopt) << sent.substr(0, 40);
        writer.join();
    }
}
