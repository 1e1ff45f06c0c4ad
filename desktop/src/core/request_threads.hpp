#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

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

    // Throws std::system_error when no thread is free and none can be started, leaving `job`
    // as it was, so that the caller can still answer for it.
    void run(std::function<void()>&& job);

    size_t threads() const;
    size_t idleThreads() const;

  private:
    // One thread's place: where it is handed its next job and woken for it. Places outlive their
    // threads (a thread that ends leaves its place to the next one), so a job can be handed over
    // and signalled outside the lock without the place going away in between.
    struct Place {
        std::condition_variable wake;
        std::function<void()> job;
    };

    void work(Place& place);

    const std::chrono::milliseconds idleTimeout_;
    mutable std::mutex lock_;
    std::condition_variable ended_;
    std::list<Place> places_;
    std::vector<Place*> free_;  // places without a thread
    std::vector<Place*> idle_;  // threads waiting for work, the one that waited least last
    size_t threads_ = 0;
    bool stopping_ = false;
};

// The bridge's threads, for the whole life of the process.
RequestThreads& requestThreads();

}  // namespace korvane
