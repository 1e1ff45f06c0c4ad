#include "request_threads.hpp"

#include <thread>

namespace korvane {

RequestThreads::~RequestThreads() {
    std::unique_lock guard(lock_);
    stopping_ = true;
    ready_.notify_all();
    ended_.wait(guard, [&] { return threads_ == 0; });
}

void RequestThreads::run(std::function<void()> job) {
    {
        std::lock_guard guard(lock_);
        if (idle_ > 0) {
            --idle_;
            jobs_.push_back(std::move(job));
            ready_.notify_one();
            return;
        }
        ++threads_;
    }
    try {
        std::thread([this, job = std::move(job)]() mutable { work(std::move(job)); }).detach();
    } catch (...) {
        std::lock_guard guard(lock_);
        --threads_;
        throw;
    }
}

void RequestThreads::work(std::function<void()> job) {
    for (;;) {
        try {
            job();
        } catch (...) {
            // A job answers its own failures; nothing may end the thread's loop.
        }
        job = nullptr;  // what the job holds goes now, not when the next one comes
        std::unique_lock guard(lock_);
        ++idle_;
        ready_.wait_for(guard, idleTimeout_, [&] { return !jobs_.empty() || stopping_; });
        if (jobs_.empty()) {
            --idle_;
            if (--threads_ == 0) ended_.notify_all();
            return;
        }
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
}

size_t RequestThreads::threads() const {
    std::lock_guard guard(lock_);
    return threads_;
}

size_t RequestThreads::idleThreads() const {
    std::lock_guard guard(lock_);
    return idle_;
}

RequestThreads& requestThreads() {
    // Never destroyed: its threads may still be waiting for work when the process ends.
    static auto* threads = new RequestThreads(std::chrono::seconds(10));
    return *threads;
}

}  // namespace korvane
