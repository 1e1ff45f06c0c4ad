#include "request_threads.hpp"

#include <algorithm>
#include <utility>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace korvane {

RequestThreads::~RequestThreads() {
    std::unique_lock guard(lock_);
    stopping_ = true;
    for (Place* place : idle_) place->wake.notify_one();
    ended_.wait(guard, [&] { return threads_ == 0; });
}

void RequestThreads::run(std::function<void()>&& job) {
    std::unique_lock guard(lock_);
    Place* place = nullptr;
    if (spinning_) {
        // Awake already: it takes the job without a wake-up.
        place = std::exchange(spinning_, nullptr);
        idle_.erase(std::find(idle_.begin(), idle_.end(), place));
    } else if (!idle_.empty()) {
        // The thread that waited least: its stack and its processor are likely still warm.
        place = idle_.back();
        idle_.pop_back();
    }
    if (place) {
        place->job = std::move(job);
        place->handed.store(true, std::memory_order_release);
        const bool asleep = place->asleep;
        guard.unlock();
        // Signalled after the lock is let go, so the thread does not wake only to wait for it.
        if (asleep) place->wake.notify_one();
        return;
    }
    if (free_.empty()) {
        place = &places_.emplace_back();
    } else {
        place = free_.back();
        free_.pop_back();
    }
    place->job = std::move(job);
    ++threads_;
    guard.unlock();
    try {
        std::thread([this, place] { work(*place); }).detach();
    } catch (...) {
        guard.lock();
        job = std::move(place->job);
        place->job = nullptr;
        free_.push_back(place);
        --threads_;
        throw;
    }
}

void RequestThreads::work(Place& place) {
    std::unique_lock guard(lock_);
    for (;;) {
        std::function<void()> job = std::move(place.job);
        place.job = nullptr;
        place.handed.store(false, std::memory_order_relaxed);
        guard.unlock();
        try {
            job();
        } catch (...) {
            // A job answers its own failures; nothing may end the thread's loop.
        }
        job = nullptr;  // what the job holds goes now, not when the next one comes
        guard.lock();
        idle_.push_back(&place);
        if (spin_.count() > 0 && !spinning_ && !stopping_) {
            spinning_ = &place;
            guard.unlock();
            spinFor(place);
            guard.lock();
            if (spinning_ == &place) spinning_ = nullptr;
        }
        if (!place.job) {
            place.asleep = true;
            place.wake.wait_for(guard, idleTimeout_, [&] { return place.job || stopping_; });
            place.asleep = false;
        }
        if (!place.job) {
            idle_.erase(std::find(idle_.begin(), idle_.end(), &place));
            free_.push_back(&place);
            if (--threads_ == 0) ended_.notify_all();
            return;
        }
    }
}

void RequestThreads::spinFor(const Place& place) const {
    const auto until = std::chrono::steady_clock::now() + spin_;
    while (!place.handed.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) {
#if defined(__x86_64__) || defined(__i386__)
        _mm_pause();  // lets the processor's other hardware thread on, and costs no system call
#else
        std::this_thread::yield();
#endif
    }
}

size_t RequestThreads::threads() const {
    std::lock_guard guard(lock_);
    return threads_;
}

size_t RequestThreads::idleThreads() const {
    std::lock_guard guard(lock_);
    return idle_.size();
}

namespace {
// The workbench page takes about half a millisecond from an answer to its next request on a busy
// machine: 500 µs caught a third of such requests awake, 1 ms four in five, 2 ms nine in ten.
constexpr std::chrono::microseconds kSpin(1000);
}  // namespace

RequestThreads& requestThreads() {
    // Never destroyed: its threads may still be waiting for work when the process ends.
    static auto* threads = new RequestThreads(std::chrono::seconds(10), kSpin);
    return *threads;
}

}  // namespace korvane
