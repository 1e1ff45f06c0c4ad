#pragma once

#include <chrono>
#include <thread>

// Polls `probe` until it holds or `limit` has passed; whether it held.
template <typename Probe>
bool eventually(Probe probe, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!probe()) {
        if (std::chrono::steady_clock::now() > deadline) return probe();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
