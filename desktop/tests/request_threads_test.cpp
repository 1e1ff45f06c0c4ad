#include "core/request_threads.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "eventually.hpp"

using namespace korvane;
using namespace std::chrono_literals;


TEST(RequestThreads, NoJobWaitsForAnother) {
    // Each job holds its thread until all of them run at once, as long runs and dialogs do; with
    // a job waiting behind another this never ends.
    RequestThreads threads(10s);
    constexpr int kJobs = 40;
    std::atomic<int> running{0};
    std::atomic<int> finished{0};
    for (int round = 0; round < 2; ++round) {
        running = 0;
        for (int i = 0; i < kJobs; ++i) {
            threads.run([&] {
                ++running;
                while (running < kJobs) std::this_thread::sleep_for(1ms);
                ++finished;
            });
        }
        ASSERT_TRUE(eventually([&] { return finished == kJobs * (round + 1); }));
        // The second round reuses the first round's threads once they are free again.
        ASSERT_TRUE(eventually([&] { return threads.idleThreads() == kJobs; }));
        EXPECT_EQ(threads.threads(), size_t{kJobs});
    }
}

TEST(RequestThreads, ReusesAFreeThreadAndEndsIdleOnes) {
    RequestThreads threads(100ms);
    std::thread::id first, second;
    std::promise<void> ran;
    threads.run([&] {
        first = std::this_thread::get_id();
        ran.set_value();
    });
    ran.get_future().wait();
    ASSERT_TRUE(eventually([&] { return threads.idleThreads() == 1; }));
    std::promise<void> ranAgain;
    threads.run([&] {
        second = std::this_thread::get_id();
        ranAgain.set_value();
    });
    ranAgain.get_future().wait();
    EXPECT_EQ(first, second);
    EXPECT_EQ(threads.threads(), 1u);
    // Left without work, the thread ends.
    EXPECT_TRUE(eventually([&] { return threads.threads() == 0; }));
}

TEST(RequestThreads, AFailingJobLeavesItsThreadWorking) {
    RequestThreads threads(10s);
    threads.run([] { throw std::runtime_error("broken"); });
    ASSERT_TRUE(eventually([&] { return threads.idleThreads() == 1; }));
    std::promise<int> answer;
    threads.run([&] { answer.set_value(7); });
    EXPECT_EQ(answer.get_future().get(), 7);
    EXPECT_EQ(threads.threads(), 1u);
}

TEST(RequestThreads, EndingWaitsForRunningJobs) {
    std::atomic<bool> done{false};
    {
        RequestThreads threads(10s);
        threads.run([&] {
            std::this_thread::sleep_for(50ms);
            done = true;
        });
    }
    EXPECT_TRUE(done);
}
