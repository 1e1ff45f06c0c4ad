#include "core/request_threads.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <system_error>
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

TEST(RequestThreads, EveryJobHandedToAWaitingThreadRuns) {
    // Jobs handed over one after another, many just as their thread goes back to waiting: a
    // wake-up lost between the hand-over and the wait would leave a job unrun.
    RequestThreads threads(10s);
    constexpr int kJobs = 5000;
    std::atomic<int> done{0};
    for (int i = 0; i < kJobs; ++i) {
        threads.run([&] { ++done; });
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (done <= i && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        ASSERT_EQ(done.load(), i + 1) << "job " << i << " never ran";
    }
    EXPECT_TRUE(eventually([&] { return threads.idleThreads() == threads.threads(); }));
}

namespace {

// Leaves this process room for small allocations and none for another thread's stack.
bool leaveNoRoomForAThread() {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t size = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
    const rlimit limit{size + (2 << 20), RLIM_INFINITY};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

// In a process of its own: the job that found no thread is still the caller's, whole.
[[noreturn]] void runWithoutRoomForAThread() {
    RequestThreads threads(10s);
    if (!leaveNoRoomForAThread()) ::_exit(10);
    bool ran = false;
    std::function<void()> job = [&] { ran = true; };
    try {
        threads.run(std::move(job));
        ::_exit(11);  // a thread started after all
    } catch (const std::system_error&) {
    }
    if (!job) ::_exit(12);
    job();
    ::_exit(ran && threads.threads() == 0 ? 0 : 13);
}

}  // namespace

TEST(RequestThreads, WithNoThreadToBeHadTheJobStaysWithItsCaller) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runWithoutRoomForAThread(), ::testing::ExitedWithCode(0), "");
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
