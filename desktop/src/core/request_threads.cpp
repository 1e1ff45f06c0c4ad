#include "request_threads.hpp"

#include <algorithm>
#include <thread>

namespace korvane {

RequestThreads::~RequestThreads() {
    std::unique_lock guard(lock_);
    stopping_ = true;
    for (Place* place : idle_) place->wake.notify_one();
    ended_.wait(guard, [&] { return threads_ == 0; });
}

void RequestThreads::run(std::function<void()>&& job) {
    std::unique_lock guard(lock_);
    if (!idle_.empty()) {
        // The thread that waited least: its stack and its processor are likely still warm.
        Place* place = idle_.back();
        idle_.pop_back();
        place->job = std::move(job);
        guard.unlock();
        // Signalled after the lock is let go, so the thread does not wake only to wait for it.
        place->wake.notify_one();
        return;
    }
    Place* place;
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
        guard.unlock();
        try {
            job();
        } catch (...) {
            // A job answers its own failures; nothing may end the thread's loop.
        }
        job = nullptr;  // what the job holds goes now, not when the next one comes
        guard.lock();
        idle_.push_back(&place);
        place.wake.wait_for(guard, idleTimeout_, [&] { return place.job || stopping_; });
        if (!place.job) {
            idle_.erase(std::find(idle_.begin(), idle_.end(), &place));
            free_.push_back(&place);
            if (--threads_ == 0) ended_.notify_all();
            return;
        }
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

RequestThreads& requestThreads() {
    // Never destroyed: its threads may still be waiting for work when the process ends.
    static auto* threads = new RequestThreads(std::chrono::seconds(10));
    return *threads;
}

}  // namespace korvane
