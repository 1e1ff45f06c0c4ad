// Stress: runs of a helper program that closes its input at once, writes both outputs without
// reading its input, or exits while its input is still being written, each with megabytes each
// way. Every output must come back byte for byte, and after all runs the process must hold no
// more descriptors than before and have no child left, running or zombie. A dead-lock shows as
// the watchdog's timeout.
//   stress-helper-faults <runs> <megabytes> <fake qap> [threads]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "helper_faults.hpp"
#include "posix/process_starter.hpp"

using namespace korvane;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: stress-helper-faults <runs> <megabytes> <fake qap> [threads]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const size_t bytes = static_cast<size_t>(std::atoi(argv[2])) << 20;
    const std::string qap = std::filesystem::absolute(argv[3]);  // the runs start in another folder
    const int threads = argc > 4 ? std::atoi(argv[4]) : 2;

    const int descriptors = faults::openDescriptorCount();
    const auto start = std::chrono::steady_clock::now();
    std::atomic<int> next = 0, done = 0;
    std::mutex lock;
    std::vector<std::string> failures;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            posix::PosixProcessStarter starter;
            for (int run; (run = next++) < runs;) {
                const auto fault = faults::kHelperFaults[run % 3];
                // Sizes differ a little from run to run, so that no run ends on a pipe's boundary alone.
                const std::string failure = faults::runHelperFault(starter, qap, fault, bytes + run % 7919);
                if (!failure.empty()) {
                    std::lock_guard guard(lock);
                    failures.push_back("run " + std::to_string(run) + ": " + failure);
                }
                ++done;
            }
        });
    }
    // No run may take long: one that never ends is a dead-lock between the host and the program.
    std::thread([&] {
        for (int last = -1;;) {
            std::this_thread::sleep_for(std::chrono::seconds(60));
            if (done == runs) return;
            if (done == last) {
                std::fprintf(stderr, "FAIL: no run ended in 60 s (%d of %d done): a dead-lock\n", done.load(),
                             runs);
                std::_Exit(1);
            }
            last = done;
        }
    }).detach();
    for (auto& worker : workers) worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const int leftDescriptors = faults::openDescriptorCount() - descriptors;
    const int children = faults::childProcessCount();
    std::printf(
        "helper faults: %d runs of %zu MB each way (input, output and error), %d at a time, in %.1f s "
        "(%.0f MB/s through the pipes); descriptors left %d, children left %d\n",
        runs, bytes >> 20, threads, seconds, 3.0 * runs * (bytes >> 20) / seconds, leftDescriptors, children);
    for (size_t i = 0; i < failures.size() && i < 10; ++i)
        std::fprintf(stderr, "FAIL: %s\n", failures[i].c_str());
    if (failures.size() > 10) std::fprintf(stderr, "FAIL: and %zu runs more\n", failures.size() - 10);
    return failures.empty() && leftDescriptors == 0 && children == 0 ? 0 : 1;
}
