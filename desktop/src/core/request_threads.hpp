#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace korvane {

// Runs every job at once on a thread of its own, reusing the threads of finished jobs: starting
// a thread can cost far more than a small request (over half a millisecond each on a virtual
// machine, where fresh stacks fault in page by page). A job never waits for another: when no
// thread is free a new one starts, so long runs and dialogs never hold up other requests.
// Threads left without work for `idleTimeout` end.
class RequestThreads {
  public:
    explicit RequestThreads(std::chrono::milliseconds idleTimeout) : idleTimeout_(idleTimeout) {}
    // Waits until every thread has finished its job and ended.
    ~RequestThreads();
    RequestThreads(const RequestThreads&) = delete;
    RequestThreads& operator=(const RequestThreads&) = delete;

    // Throws std::system_error when no thread is free and none can be started.
    void run(std::function<void()> job);

    size_t threads() const;
    size_t idleThreads() const;

  private:
    void work(std::function<void()> job);

    const std::chrono::milliseconds idleTimeout_;
    mutable std::mutex lock_;
    std::condition_variable ready_;
    std::condition_variable ended_;
    std::deque<std::function<void()>> jobs_;
    size_t threads_ = 0;
    size_t idle_ = 0;  // threads waiting for work that no queued job is promised to yet
    bool stopping_ = false;
};

// The bridge's threads, for the whole life of the process.
RequestThreads& requestThreads();

}  // namespace korvane
