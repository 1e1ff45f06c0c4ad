/*
 * Checks what ScriptQueue promises to the threads that post scripts and to the page side that
 * takes them. A script may be posted with the number of the page load it answers; beginPageLoad
 * makes earlier numbers stale, and takeReady empties the queue and returns the texts to run, small
 * scripts joined into one. Where the grouping is not the point, the tests split the texts with
 * scriptStatements and compare single statements.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/script_queue.hpp"
#include "test_context.hpp"

using namespace korvane;

namespace {

// Every statement the page would run, in order, whatever texts they were joined into.
std::vector<std::string> statementsOf(const std::vector<std::string>& scripts) {
    std::vector<std::string> all;
    for (const auto& script : scripts) {
        for (auto& statement : scriptStatements(script)) all.push_back(std::move(statement));
    }
    return all;
}

}  // namespace

TEST(ScriptQueue, RunsScriptsInQueueOrderAndWakesOncePerBatch) {
    std::atomic<int> wakes{0};
    ScriptQueue queue([&] { ++wakes; });
    queue.post("a");
    queue.post("b");
    queue.post("c");
    // Only the post into the empty queue wakes; b and c are picked up by the same wake. Once
    // takeReady has emptied the queue, d has to wake again.
    EXPECT_EQ(wakes.load(), 1);
    // Run by the page as one text, each statement exactly the script posted.
    EXPECT_EQ(queue.takeReady(), std::vector<std::string>{"a;\nb;\nc"});
    queue.post("d");
    EXPECT_EQ(wakes.load(), 2);
    EXPECT_EQ(queue.takeReady(), std::vector<std::string>{"d"});
    EXPECT_TRUE(queue.takeReady().empty());
}

TEST(ScriptQueue, DropsRepliesMeantForAnEarlierPage) {
    ScriptQueue queue([] {});
    queue.beginPageLoad();
    const uint64_t first = queue.currentPageLoad();
    // Current when posted but not yet taken when the next page load begins, so it is dropped just
    // like the one posted too late.
    queue.post("reply-old-early", first);
    queue.beginPageLoad();
    queue.post("reply-old", first);
    // Posted without a page load, so it belongs to no page and outlives the reload.
    queue.post("event");
    queue.post("reply-new", queue.currentPageLoad());
    // Two texts, although both are small: here the plain event and the reply tied to a page load
    // are not joined.
    EXPECT_EQ(queue.takeReady(), (std::vector<std::string>{"event", "reply-new"}));
}

TEST(ScriptQueue, AReloadInTheMiddleOfABatchDropsOnlyTheOldPagesReplies) {
    ScriptQueue queue([] {});
    const uint64_t first = queue.currentPageLoad();
    for (int i = 0; i < 5; ++i) queue.post("old" + std::to_string(i), first);
    queue.beginPageLoad();
    const uint64_t second = queue.currentPageLoad();
    // Old answers still coming in after the reload, interleaved with the new page's own.
    queue.post("old5", first);
    queue.post("new0", second);
    queue.post("old6", first);
    queue.post("new1", second);
    queue.post("event");
    queue.post("new2", second);
    EXPECT_EQ(statementsOf(queue.takeReady()), (std::vector<std::string>{"new0", "new1", "event", "new2"}));
}

TEST(ScriptQueue, ALargeScriptStaysAloneInItsPlaceAndIsNotCopied) {
    ScriptQueue queue([] {});
    // No page load has begun yet, so scripts tagged 0 are still current.
    queue.post("small1", 0);
    queue.post("small2", 0);
    std::string large(ScriptQueue::kJoinableBytes + 1, 'x');
    // Taken before the move. A moved string of this size hands over its buffer, so finding the
    // same address at the end proves that no copy was made.
    const char* bytes = large.data();
    queue.post(std::move(large), 0);
    queue.post("small3", 0);
    const auto ready = queue.takeReady();
    ASSERT_EQ(ready.size(), 3u);
    EXPECT_EQ(ready[0], "small1;\nsmall2");
    EXPECT_EQ(ready[1].size(), ScriptQueue::kJoinableBytes + 1);
    EXPECT_EQ(ready[1].data(), bytes) << "the large script was copied";
    EXPECT_EQ(ready[2], "small3");
}

TEST(ScriptQueue, AJoinedTextStaysWithinItsBounds) {
    ScriptQueue queue([] {});
    // Fills two joined texts to their limit in scripts and leaves one script over, hence three
    // texts, the last holding only number posted - 1.
    const size_t posted = ScriptQueue::kJoinedScripts * 2 + 1;
    for (size_t i = 0; i < posted; ++i) queue.post(std::to_string(i), 0);
    auto ready = queue.takeReady();
    ASSERT_EQ(ready.size(), 3u);
    EXPECT_EQ(scriptStatements(ready[0]).size(), ScriptQueue::kJoinedScripts);
    EXPECT_EQ(scriptStatements(ready[2]), std::vector<std::string>{std::to_string(posted - 1)});

    const std::string chunk(ScriptQueue::kJoinableBytes, 'y');
    // Each chunk is as large as a joinable script may be. However they are grouped, all nine must
    // arrive and no text may pass kJoinedBytes, separators included.
    for (int i = 0; i < 9; ++i) queue.post(chunk, 0);
    ready = queue.takeReady();
    EXPECT_EQ(statementsOf(ready).size(), 9u);
    for (const auto& text : ready) EXPECT_LE(text.size(), ScriptQueue::kJoinedBytes);
}

TEST(ScriptQueue, KeepsEachThreadsOrderUnderContention) {
    ScriptQueue queue([] {});
    constexpr int kThreads = 8, kEach = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&queue, t] {
            for (int i = 0; i < kEach; ++i) queue.post(std::to_string(t) + ":" + std::to_string(i));
        });
    }
    std::vector<std::string> all;
    // Takes while the threads are still posting, so batches break off at arbitrary points. The
    // loop ends only when all 16000 scripts have arrived; a lost one would keep it running for
    // ever.
    while (all.size() < static_cast<size_t>(kThreads * kEach)) {
        for (auto& s : statementsOf(queue.takeReady())) all.push_back(std::move(s));
    }
    for (auto& thread : threads) thread.join();
    std::vector<int> next(kThreads, 0);
    for (const auto& s : all) {
        const int t = std::stoi(s.substr(0, s.find(':')));
        // next[t] is the number due from thread t. Threads may interleave freely, but each one's
        // own numbers must run from 0 to 1999 without a gap.
        EXPECT_EQ(std::stoi(s.substr(s.find(':') + 1)), next[t]++);
    }
}
