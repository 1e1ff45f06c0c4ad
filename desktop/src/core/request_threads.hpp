#pragma once

#include <atomic>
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
//
// Waking a sleeping thread costs more than a small request's whole work (60-100 µs on a busy
// virtual machine, against 20 for the work), and a page sending one request after another
// leaves the threads asleep between them. So one thread at a time, after its job, stays awake for `spin` before it
// sleeps: the next request of such a page finds it running and needs no wake-up. The cost is at
// most one processor for `spin` after the last job; idle, nothing spins.
class RequestThreads {
  public:
    explicit RequestThreads(std::chrono::milliseconds idleTimeout,
                            std::chrono::microseconds spin = std::chrono::microseconds(0))
        : idleTimeout_(idleTimeout), spin_(spin) {}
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
        std::atomic<bool> handed{false};  // `job` is set: what a spinning thread watches
        bool asleep = false;              // waiting on `wake`, so a hand-over must signal it
    };

    void work(Place& place);
    // Stays awake until a job is handed to `place` or `spin_` has passed; under no lock.
    void spinFor(const Place& place) const;

    const std::chrono::milliseconds idleTimeout_;
    const std::chrono::microseconds spin_;
    mutable std::mutex lock_;
    std::condition_variable ended_;
    std::list<Place> places_;
    std::vector<Place*> free_;  // places without a thread
    std::vector<Place*> idle_;  // threads waiting for work, the one that waited least last
    Place* spinning_ = nullptr;  // the idle thread that is awake, if any
    size_t threads_ = 0;
    bool stopping_ = false;
};

// The bridge's threads, for the whole life of the process.
RequestThreads& requestThreads();

}  // namespace korvane
