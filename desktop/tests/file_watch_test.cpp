/*
 * Follows a file change from the watcher to the script posted to the page. A watcher reports
 * events, onChange merges them into the context's pending map with one kind per path, and
 * deliverPendingChanges empties that map into scripts. The first tests drive those steps by hand;
 * the Watching tests run the real inotify watcher and read the pending map directly. restartWatch
 * applies the folder set in the context, so it has to be called after each setFolder.
 */
#include "core/file_watch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <set>
#include <thread>

#include "core/bridge.hpp"
#include "posix/inotify_watcher.hpp"
#include "temp_folder.hpp"
#include "test_context.hpp"

using namespace korvane;
namespace fs = std::filesystem;
using Class = WatchEvent::Class;

namespace {

// Wraps an event as the report a watcher's callback receives; a report can hold an Error instead,
// as the overflow case below shows.
WatchReport event(Class what, std::vector<std::string> paths) { return WatchEvent{what, std::move(paths)}; }

// Copies the pending changes into an ordered map, so that they compare with the expected maps and
// a failure prints them sorted by path.
std::map<std::string, std::string> asMap(std::unordered_map<std::string, std::string> pending) {
    return {pending.begin(), pending.end()};
}

}  // namespace

TEST(OnChange, MapsTheKindsAndKeepsTheLatestPerPath) {
    EXPECT_EQ(changeKind(Class::Create), "create");
    EXPECT_EQ(changeKind(Class::Modify), "change");
    EXPECT_EQ(changeKind(Class::Remove), "delete");
    EXPECT_EQ(changeKind(Class::Access), std::nullopt);
    // No value means that the kind is not passed on: reading a file must not look like a change to
    // it.
    EXPECT_EQ(changeKind(Class::Other), std::nullopt);

    auto context = makeContext("/nonexistent", std::make_shared<ScriptLog>());
    // Later kinds replace earlier ones: /p/new goes from "create" to "change" and /p/gone from
    // "change" to "delete". The access and the error leave no entry, which is why three paths
    // remain.
    onChange(*context, event(Class::Create, {"/p/new"}));
    onChange(*context, event(Class::Modify, {"/p/new", "/p/other"}));
    onChange(*context, event(Class::Modify, {"/p/gone"}));
    onChange(*context, event(Class::Remove, {"/p/gone"}));
    onChange(*context, event(Class::Access, {"/p/read"}));
    onChange(*context, WatchReport(Error("overflow")));
    EXPECT_EQ(asMap(context->takePending()),
              (std::map<std::string, std::string>{
                  {"/p/new", "change"}, {"/p/other", "change"}, {"/p/gone", "delete"}}));
    // Taking the changes also clears them; otherwise each delivery would repeat the earlier ones.
    EXPECT_TRUE(context->takePending().empty());
}

TEST(DeliverChanges, PostsOneEventPerPathAndEmptiesThePending) {
    auto log = std::make_shared<ScriptLog>();
    auto context = makeContext("/nonexistent", log);
    // The quotes in the name have to arrive escaped, or they would end the string early in the
    // posted script.
    context->addPending({"/p/a \"b\".mpr"}, "change");
    deliverPendingChanges(*context);
    // The second call finds nothing pending and must post nothing, not even an empty script.
    deliverPendingChanges(*context);
    EXPECT_EQ(log->taken(),
              std::vector<std::string>{
                  "window.__host.notify([\"fs\", {\"path\":\"/p/a \\\"b\\\".mpr\",\"kind\":\"change\"}])"});
}

TEST(DeliverChanges, JoinsABurstIntoBoundedScriptsWithEveryEventOnce) {
    auto log = std::make_shared<ScriptLog>();
    auto context = makeContext("/nonexistent", log);
    // Two full scripts and a remainder of three events, hence the three scripts expected below. A
    // plain multiple of the limit would not show that a part-filled last script is sent.
    const size_t count = 2 * kEventsPerScript + 3;
    std::vector<std::string> paths;
    for (size_t i = 0; i < count; ++i) paths.push_back("/p/f" + std::to_string(i));
    context->addPending(paths, "create");
    deliverPendingChanges(*context);

    const auto scripts = log->taken();
    ASSERT_EQ(scripts.size(), 3u);
    std::set<std::string> seen;
    for (const auto& script : scripts) {
        // Each statement exactly the script one event alone would get.
        const auto statements = scriptStatements(script);
        for (const auto& statement : statements) {
            const std::string prefix = "window.__host.notify([\"fs\", {\"path\":\"";
            ASSERT_TRUE(statement.starts_with(prefix)) << statement;
            // Cutting at the next quote is enough because these paths hold no character that JSON
            // escapes.
            const std::string path =
                statement.substr(prefix.size(), statement.find('"', prefix.size()) - prefix.size());
            EXPECT_EQ(statement, eventScript("fs", Json{{"path", path}, {"kind", "create"}}));
            // The insert fails for a path already seen, which catches an event sent twice; the
            // count after the loop catches one that was lost.
            EXPECT_TRUE(seen.insert(path).second) << path;
        }
        EXPECT_LE(statements.size(), kEventsPerScript);
    }
    EXPECT_EQ(seen.size(), count);
}

namespace {

// Refuses each watch and counts the attempts, so a test can tell a failed attempt from none at
// all.
struct FailingWatcher : FolderWatcher {
    int calls = 0;
    Result<std::unique_ptr<Watch>> watch(const std::string&, WatchCallback) override {
        ++calls;
        return Error("No such file or directory (os error 2)");
    }
};

}  // namespace

TEST(RestartWatch, ReportsAFolderThatCannotBeWatched) {
    auto watcher = std::make_shared<FailingWatcher>();
    auto context =
        makeContext("/nonexistent", std::make_shared<ScriptLog>(), "/gone/Shop", {nullptr, watcher});
    ::testing::internal::CaptureStderr();
    restartWatch(*context);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "cannot watch /gone/Shop: No such file or directory (os error 2)\n");

    // Without a folder restartWatch must stay silent and not reach the watcher, so the count stays
    // at the one call made above.
    context->setFolder(std::nullopt);
    ::testing::internal::CaptureStderr();
    restartWatch(*context);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(watcher->calls, 1) << "no folder, no watch";
}

TEST(InotifyWatcher, FailsWithTheSystemsTextForAMissingFolder) {
    TempFolder folder;
    const auto watch = posix::InotifyWatcher().watch(folder.sub("gone"), [](const WatchReport&) {});
    // The failure comes back from watch itself, so the caller learns of it at once and not through
    // the callback.
    ASSERT_FALSE(watch);
    EXPECT_EQ(watch.error().text(), "No such file or directory (os error 2)");
    EXPECT_EQ(
        posix::InotifyWatcher().watch(folder.write("file", ""), [](const WatchReport&) {}).error().text(),
        "Not a directory (os error 20)");
}

// The real watcher on inotify.
class Watching : public ::testing::Test {
  protected:
    TempFolder project;
    std::shared_ptr<HostContext> context =
        makeContext("/nonexistent", std::make_shared<ScriptLog>(), project.path(),
                    {nullptr, std::make_shared<posix::InotifyWatcher>()});

    void TearDown() override {
        // Clearing the folder first makes the restart end the running watch without beginning
        // another.
        context->setFolder(std::nullopt);
        restartWatch(*context);  // the watch's thread ends before the folder goes
    }

    // The changes reported until `last` arrives, merged as one batch would merge them.
    std::map<std::string, std::string> changesUntil(const std::string& last) {
        // Reports for one save can be spread over several polls, so each poll is merged into the
        // batch with the later kind winning. `last` is looked for only after a whole poll is
        // merged, so changes taken together with it are kept. It is then removed, leaving the
        // caller just the changes under test. On a timeout the check fails but the partial batch
        // is still returned.
        std::map<std::string, std::string> batch;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!batch.count(last) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (auto& [path, kind] : context->takePending()) batch[path] = kind;
        }
        EXPECT_TRUE(batch.count(last)) << last << " was never reported";
        batch.erase(last);
        return batch;
    }

    // Written after the changes under test. inotify queues events in order, so once this file is
    // reported the earlier changes have been reported too, and an unexpected one would already be
    // in the batch.
    std::string sentinel() { return project.write("zz-sentinel", "x"); }
};

TEST_F(Watching, ThreeQuickSavesAreOneChange) {
    // Written before the watch starts, so that its creation is not among the changes.
    const std::string file = project.write("App.mpr", "0");
    restartWatch(*context);
    for (int i = 1; i <= 3; ++i) {
        // The stream is a temporary that closes at the end of the statement, so each round is a
        // complete save: truncate, write, close.
        std::ofstream(file, std::ios::trunc) << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(changesUntil(sentinel()), (std::map<std::string, std::string>{{file, "change"}}));
}

TEST_F(Watching, ARenameIsTwoChanges) {
    const std::string before = project.write("mprcontents/old.mxunit", "x");
    restartWatch(*context);
    // Both names are expected as "change": the old name is not reported as "delete", although
    // nothing is left there.
    fs::rename(before, project.sub("mprcontents/new.mxunit"));
    EXPECT_EQ(changesUntil(sentinel()),
              (std::map<std::string, std::string>{{before, "change"},
                                                  {project.sub("mprcontents/new.mxunit"), "change"}}));
}

TEST_F(Watching, ReportsDeepChangesAndRemovals) {
    // An inotify watch covers a single folder and not those below it, so this file is noticed only
    // if each existing folder down to d got a watch of its own.
    const std::string deep = project.write("mprcontents/a/b/c/d/unit.mxunit", "x");
    const std::string doomed = project.write("doomed.txt", "x");
    restartWatch(*context);
    std::ofstream(deep, std::ios::app) << "more";
    fs::remove(doomed);
    EXPECT_EQ(changesUntil(sentinel()),
              (std::map<std::string, std::string>{{deep, "change"}, {doomed, "delete"}}));
}

TEST_F(Watching, WatchesFoldersMadeAfterTheStart) {
    restartWatch(*context);
    // The folders and the file follow each other so fast that the file may exist before its folder
    // is watched. It must be reported all the same, which takes a look into a new folder as well
    // as a watch on it.
    fs::create_directories(project.sub(".qap/plans"));
    const std::string plan = project.write(".qap/plans/STORY-1.md", "# plan");
    auto changes = changesUntil(plan);
    EXPECT_EQ(changes[project.sub(".qap")], "create");
    // Later changes inside come through the new folder's own watch.
    std::ofstream(plan, std::ios::app) << "more";
    EXPECT_TRUE(changesUntil(plan).empty());

    // A folder moved in from outside is watched as well.
    TempFolder outside;
    outside.write("sub/first.txt", "x");
    // A rename works only within one file system, which holds here as long as both temporary
    // folders are on the same one. It moves the folder in one step, without a creation event for
    // the file inside.
    fs::rename(outside.sub("sub"), project.sub("sub"));
    EXPECT_EQ(changesUntil(project.sub("sub")), (std::map<std::string, std::string>{}));
    const std::string inner = project.write("sub/inner.txt", "x");
    // The result is not needed: changesUntil itself fails the test when the file is never
    // reported.
    changesUntil(inner);
}

TEST_F(Watching, FollowsTheFolderWhenItChanges) {
    TempFolder other;
    restartWatch(*context);
    context->setFolder(other.path());
    restartWatch(*context);
    // Changed before the new folder is, so a watch still running on the old folder would have the
    // chance to put this file into the batch.
    project.write("old-folder.txt", "x");
    const std::string now = other.write("new-folder.txt", "x");
    EXPECT_EQ(changesUntil(now), (std::map<std::string, std::string>{}))
        << "the old folder is no longer watched";
}

TEST_F(Watching, AFolderDeletedAndMadeAgainIsWatchedAgain) {
    project.write("mprcontents/unit.mxunit", "x");
    restartWatch(*context);
    fs::remove_all(project.path());
    // The folder goes last, after all it held.
    const auto removed = changesUntil(project.path());
    // `at` throws for a path that was not reported, which fails the test instead of comparing an
    // empty kind.
    EXPECT_EQ(removed.at(project.sub("mprcontents")), "delete");
    EXPECT_EQ(removed.at(project.sub("mprcontents/unit.mxunit")), "delete");

    // Made again (a fresh clone, say): what is in it by the time it is seen is reported as made,
    // and changes after that arrive as before, also in folders below it.
    const std::string early = project.write("mprcontents/early.mxunit", "x");
    // restartWatch is not called again: the running watch has to notice by itself that its folder
    // is back.
    const auto found = changesUntil(early);
    EXPECT_EQ(found.at(project.path()), "create");
    EXPECT_EQ(found.at(project.sub("mprcontents")), "create");
    const std::string later = project.write("mprcontents/later.mxunit", "x");
    changesUntil(later);
}

TEST_F(Watching, AFolderMovedAwayIsNoLongerReportedUnderItsOldName) {
    restartWatch(*context);
    TempFolder elsewhere;
    const std::string moved = elsewhere.sub("moved");
    fs::rename(project.path(), moved);
    // Waits until the move has been noticed before anything is written, so the next batch starts
    // after the old name is given up.
    changesUntil(project.path());
    // Changes in the moved folder are not reported with the names it no longer has.
    std::ofstream(moved + "/inside.txt") << "x";
    // Made again where it was: watched there.
    fs::create_directories(project.path());
    const std::string back = project.write("back.txt", "x");
    // The exact comparison carries the test: a watch still bound to the moved folder would add
    // inside.txt under the project's path.
    EXPECT_EQ(changesUntil(back), (std::map<std::string, std::string>{{project.path(), "create"}}));
}
