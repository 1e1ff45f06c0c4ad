// The host's shared record under many threads at once: the pending changes, the watch moving
// while changes arrive, and requests answered in parallel. Written to be run under
// ThreadSanitizer as well (scripts/sanitize-host.sh thread), which sees the races a pass hides.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "core/bridge.hpp"
#include "core/file_watch.hpp"
#include "core/state_file.hpp"
#include "eventually.hpp"
#include "posix/inotify_watcher.hpp"
#include "temp_folder.hpp"
#include "test_context.hpp"

using namespace korvane;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The payload of each `fs` event, in the order they were posted.
std::vector<Json> events(const std::vector<std::string>& scripts) {
    // One posted script may hold several statements, so each is examined separately and those that
    // are not "fs" events are skipped. What remains between this head and the two closing
    // characters "])" is the payload: notify(["fs", {"path":"/p"}]) yields {"path":"/p"}.
    const std::string head = "window.__host.notify([\"fs\", ";
    std::vector<Json> payloads;
    for (const auto& script : scripts) {
        for (const auto& statement : scriptStatements(script)) {
            if (statement.starts_with(head))
                payloads.push_back(*parseJson(statement.substr(head.size(), statement.size() - head.size() - 2)));
        }
    }
    return payloads;
}

}  // namespace

TEST(Concurrency, ChangesFromManyThreadsReachThePageWithTheLatestKind) {
    auto log = std::make_shared<ScriptLog>();
    auto context = makeContext("/nonexistent", log);
    std::atomic<bool> stop = false;
    // Delivers without a pause while the changes are being added, so the pending set is emptied at
    // arbitrary moments, also between two kinds of the same path.
    std::thread delivery([&] {
        while (!stop) deliverPendingChanges(*context);
    });
    constexpr int kThreads = 4, kPaths = 200;
    const char* kinds[] = {"create", "change", "delete"};
    std::vector<std::thread> watchers;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread has paths of its own, named after t, and goes through the kinds in order.
        // That makes "delete" the last kind of every path however the threads interleave; with
        // shared paths there would be no single right answer.
        watchers.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (int p = 0; p < kPaths; ++p) {
                    context->addPending({"/p/" + std::to_string(t) + "/" + std::to_string(p)}, kinds[round]);
                }
            }
        });
    }
    for (auto& watcher : watchers) watcher.join();
    // The order matters: all changes are in before the delivery thread is told to stop, and it has
    // ended before the last delivery here. That last call picks up whatever was added after the
    // thread's final pass.
    stop = true;
    delivery.join();
    deliverPendingChanges(*context);

    // Whatever batches they fell into, the last event of every path carries its last kind.
    std::map<std::string, std::string> last;
    // Events are visited in posting order and later ones overwrite earlier ones, which leaves the
    // last kind for each path.
    for (const Json& payload : events(log->taken())) last[payload["path"]] = payload["kind"];
    // A path whose changes were lost altogether would not show up in the loop below, so the number
    // of paths, 4 * 200 = 800, is checked first.
    ASSERT_EQ(last.size(), static_cast<size_t>(kThreads * kPaths));
    for (const auto& [path, kind] : last) EXPECT_EQ(kind, "delete") << path;
}

TEST(Concurrency, TheWatchMovesBetweenFoldersWhileChangesArrive) {
    TempFolder a, b;
    auto log = std::make_shared<ScriptLog>();
    // No process is started in this test, so the starter is null; the watcher is the real one, so
    // changes come from the file system.
    auto context =
        makeContext("/nonexistent", log, a.path(), {nullptr, std::make_shared<posix::InotifyWatcher>()});
    std::atomic<bool> stop = false;
    // Writes to both folders the whole time, into up to fifty subfolders of each, so that changes
    // keep arriving from the old and the new folder during every move.
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            a.write("a" + std::to_string(i % 50) + "/f.txt", "x");
            b.write("b" + std::to_string(i % 50) + "/f.txt", "x");
        }
    });
    std::thread delivery([&] {
        while (!stop) {
            deliverPendingChanges(*context);
            std::this_thread::sleep_for(1ms);
        }
    });
    // Two folder pickers at once, again and again: each sets the folder and moves the watch.
    std::vector<std::thread> pickers;
    for (int t = 0; t < 2; ++t) {
        pickers.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                // The two threads begin with opposite folders and alternate. Setting the folder
                // and restarting the watch are separate calls, so the other picker can come in
                // between; the watch must still end up on the folder in the record.
                context->setFolder((i + t) % 2 ? a.path() : b.path());
                restartWatch(*context);
            }
        });
    }
    for (auto& picker : pickers) picker.join();
    stop = true;
    writer.join();
    delivery.join();

    // The watch ends on the folder that was set last, and only there.
    const std::string now = *context->folder();
    const TempFolder& watched = now == a.path() ? a : b;
    const TempFolder& other = now == a.path() ? b : a;
    // Discards what the writer left behind. Events that still arrive late do no harm, because the
    // two files written next have names the writer never used.
    context->takePending();
    // The other folder is written first, so a watch left on it would have had a head start by the
    // time the change in the watched folder is seen.
    other.write("after-other.txt", "x");
    const std::string sentinel = watched.write("after.txt", "x");
    std::set<std::string> seen;
    EXPECT_TRUE(eventually([&] {
        // Each take removes what it returns, so the paths are gathered in seen across all polls.
        for (auto& [path, kind] : context->takePending()) seen.insert(path);
        return seen.count(sentinel) > 0;
    }));
    EXPECT_EQ(seen.count(other.sub("after-other.txt")), 0u);
    // Clears the folder and moves the watch once more while both temporary folders still exist.
    context->setFolder(std::nullopt);
    restartWatch(*context);
}

namespace {

// Answers each run after a short while, so that many are in flight together.
struct SlowStarter : ProcessStarter {
    // running counts the calls in progress, and most keeps the highest count reached.
    std::atomic<int> running = 0, most = 0;
    Result<ProcessOutcome> run(const ProcessRequest& request) override {
        const int now = ++running;
        // Raises most to now unless another thread has already stored more. A failed exchange
        // loads the current value into seen: with now 3 and seen 2, if another thread stores 4
        // first, seen becomes 4 and the loop ends without lowering it.
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(20ms);
        --running;
        // The input comes back as the standard output, so an answer shows which request its run
        // belonged to.
        return ProcessOutcome(ProcessExit{0, std::string(request.input), ""});
    }
};

}  // namespace

TEST(Concurrency, ParallelRequestsAreEachAnsweredOnceWithTheirOwnResult) {
    TempFolder root;
    root.write("project/App.mpr", "");
    auto log = std::make_shared<ScriptLog>();
    auto starter = std::make_shared<SlowStarter>();
    auto context = makeContext(root.sub("Korvane Companion"), log, "/projects/App", {starter});
    constexpr int kRequests = 200;
    std::vector<std::thread> pages;
    for (int t = 0; t < 4; ++t) {
        pages.emplace_back([&, t] {
            // Thread t sends the ids t, t + 4, t + 8 and so on, so id % 4 equals t and each thread
            // sends one kind of request, fifty times. The four kinds therefore overlap with each
            // other across the threads.
            for (int id = t; id < kRequests; id += 4) {
                Json args;
                std::string op;
                switch (id % 4) {
                    case 0:
                        op = "exec",
                        args = {{"file", "/opt/qap"}, {"args", Json::array()}, {"input", std::to_string(id)}};
                        break;
                    case 1:
                        op = "findFiles", args = {{"root", root.sub("project")}, {"extension", ".mpr"}};
                        break;
                    case 2:
                        op = "saveState", args = {{"state", {{"request", id}}}};
                        break;
                    default:
                        // args stays null here; such a request is still readable and gets an error
                        // answer.
                        op = "nothing";
                }
                receiveMessage(context, writeJson(Json{{"id", id}, {"op", op}, {"args", args}}), 1);
            }
        });
    }
    for (auto& page : pages) page.join();
    ASSERT_TRUE(eventually([&] { return log->taken().size() >= kRequests; }));
    std::this_thread::sleep_for(50ms);  // nothing more may come

    const auto scripts = log->taken();
    ASSERT_EQ(scripts.size(), static_cast<size_t>(kRequests));
    std::set<int> answered;
    for (const auto& script : scripts) {
        // Answers arrive in any order, so the id is read from the script itself, with stoi
        // stopping at the comma, and decides which result is expected.
        const int id = std::stoi(script.substr(std::string("window.__host.answer([").size()));
        // With exactly 200 scripts and no id twice, no request can have gone without its answer.
        EXPECT_TRUE(answered.insert(id).second) << "answered twice: " << id;
        const std::string head = "window.__host.answer([" + std::to_string(id) + ", ";
        std::string expected;
        switch (id % 4) {
            case 0:
                expected = "true, {\"code\":0,\"stdout\":\"" + std::to_string(id) + "\",\"stderr\":\"\"}])";
                break;
            case 1:
                expected = "true, [\"" + root.sub("project/App.mpr") + "\"]])";
                break;
            case 2:
                expected = "true, null])";
                break;
            default:
                expected = "false, \"Unknown request nothing\"])";
        }
        EXPECT_EQ(script, head + expected);
    }
    EXPECT_GT(starter->most.load(), 1) << "the runs were in flight together";
    // The saved states hold only "request", so the folder was added by the host from its own
    // record. A file left half written would read as an empty object and fail the size check.
    const Json stored = readState(root.sub("Korvane Companion"));
    EXPECT_EQ(stored.size(), 2u) << "one whole state of some request, and the folder";
    EXPECT_EQ(stored["folder"], "/projects/App");
}
