#pragma once

#include <functional>
#include <future>
#include <memory>

namespace korvane::platform {

// Queues `work` for the main loop's thread, which owns GTK; safe from any thread.
void invokeOnMainThread(std::function<void()> work);

// Starts `start` on the main thread and waits until it calls the `done` it is given, which may
// happen later, from a signal on the main thread (a dialog's answer). For request threads: the
// main thread itself must never wait for itself.
template <typename T>
T callOnMainThread(std::function<void(std::function<void(T)> done)> start) {
    auto promise = std::make_shared<std::promise<T>>();
    auto answer = promise->get_future();
    invokeOnMainThread([start = std::move(start), promise] {
        start([promise](T value) { promise->set_value(std::move(value)); });
    });
    return answer.get();
}

}  // namespace korvane::platform
