#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/script_queue.hpp"

using namespace korvane;

TEST(ScriptQueue, RunsScriptsInQueueOrderAndWakesOncePerBatch) {
    std::atomic<int> wakes{0};
    ScriptQueue queue([&] { ++wakes; });
    queue.post("a");
    queue.post("b");
    queue.post("c");
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_EQ(queue.takeReady(), (std::vector<std::string>{"a", "b", "c"}));
    queue.post("d");
    EXPECT_EQ(wakes.load(), 2);
    EXPECT_EQ(queue.takeReady(), std::vector<std::string>{"d"});
    EXPECT_TRUE(queue.takeReady().empty());
}

TEST(ScriptQueue, DropsRepliesMeantForAnEarlierPage) {
    ScriptQueue queue([] {});
    queue.beginPageLoad();
    const uint64_t first = queue.currentPageLoad();
    queue.post("reply-old-early", first);
    queue.beginPageLoad();
    queue.post("reply-old", first);
    queue.post("event");
    queue.post("reply-new", queue.currentPageLoad());
    EXPECT_EQ(queue.takeReady(), (std::vector<std::string>{"event", "reply-new"}));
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
    while (all.size() < static_cast<size_t>(kThreads * kEach)) {
        for (auto& s : queue.takeReady()) all.push_back(std::move(s));
    }
    for (auto& thread : threads) thread.join();
    std::vector<int> next(kThreads, 0);
    for (const auto& s : all) {
        const int t = std::stoi(s.substr(0, s.find(':')));
        EXPECT_EQ(std::stoi(s.substr(s.find(':') + 1)), next[t]++);
    }
}
