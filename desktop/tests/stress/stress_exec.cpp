// Stress: many exec requests at once through the bridge, each writing megabytes to a program
// that echoes them while it reads. The programs hold back until every request is running, so
// all of them are in flight together with full pipes. Every answer must come back whole; a
// dead-lock shows as the watchdog's timeout.
//   stress-exec <requests> <megabytes> <fake qap>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "core/bridge.hpp"
#include "core/json.hpp"
#include "posix/open_file_limit.hpp"
#include "posix/process_starter.hpp"

using namespace korvane;

namespace {

// Each request's input differs, so that an answer holding another's output is caught.
char patternByte(int request, size_t i) { return static_cast<char>('a' + (request * 7 + i / 4096) % 26); }

// Checks an answer script in place: megabytes are not copied again to look at them.
bool answerIsWhole(const std::string& script, int request, size_t bytes) {
    const std::string head =
        "window.__host.answer([" + std::to_string(request) + ", true, {\"code\":0,\"stdout\":\"";
    if (script.compare(0, head.size(), head) != 0) return false;
    if (script.size() < head.size() + bytes) return false;
    for (size_t i = 0; i < bytes; ++i) {
        if (script[head.size() + i] != patternByte(request, i)) return false;
    }
    return script.compare(head.size() + bytes, std::string::npos,
                          "\",\"stderr\":\"" + std::to_string(bytes) + "\"}])") == 0;
}

long peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: stress-exec <requests> <megabytes> <fake qap>\n");
        return 2;
    }
    const int requests = std::atoi(argv[1]);
    const size_t bytes = static_cast<size_t>(std::atoi(argv[2])) << 20;
    const std::string qap = argv[3];
    posix::raiseOpenFileLimit();  // as the application does

    std::mutex lock;
    std::condition_variable answered;
    int done = 0, wrong = 0;
    HostServices services;
    services.processes = std::make_shared<posix::PosixProcessStarter>();
    auto context = std::make_shared<HostContext>(
        [&](std::string script, std::optional<uint64_t>) {
            const int id = std::atoi(script.c_str() + std::string("window.__host.answer([").size());
            const bool whole = answerIsWhole(script, id, bytes);
            std::lock_guard guard(lock);
            if (!whole) {
                ++wrong;
                std::fprintf(stderr, "request %d: wrong answer: %.200s\n", id, script.c_str());
            }
            ++done;
            answered.notify_all();
        },
        "/", "/nonexistent", "/tmp", ProcessEnvironment{"/tmp", ""}, std::nullopt, services);

    const std::string gate =
        std::filesystem::temp_directory_path() / ("korvane-stress-go-" + std::to_string(getpid()));
    std::filesystem::remove(gate);
    const auto started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration reading{};  // what the main thread spends per message
    for (int id = 0; id < requests; ++id) {
        std::string input(bytes, ' ');
        for (size_t block = 0; block < bytes; block += 4096) {
            std::fill_n(input.begin() + block, std::min<size_t>(4096, bytes - block), patternByte(id, block));
        }
        Json request = {
            {"id", id},
            {"op", "exec"},
            {"args",
             {{"file", qap}, {"args", Json::array({"echo-when", gate})}, {"input", std::move(input)}}}};
        const std::string text = writeJson(request);
        const auto before = std::chrono::steady_clock::now();
        receiveMessage(context, text, 1);  // reads the request, then the run goes on a thread of its own
        reading += std::chrono::steady_clock::now() - before;
    }
    const auto sent = std::chrono::steady_clock::now();
    int early = 0;
    {
        std::lock_guard guard(lock);
        early = done;
    }
    std::ofstream(gate) << "go";

    std::unique_lock guard(lock);
    const bool finished =
        answered.wait_for(guard, std::chrono::minutes(10), [&] { return done == requests; });
    const auto ended = std::chrono::steady_clock::now();
    const auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    std::filesystem::remove(gate);
    std::printf(
        "exec stress: %d requests x %zu MB in and out, all in flight together (%d answered early): "
        "%d answered, %d wrong; sending %lld ms (reading the messages %lld ms of it), then all answers in "
        "%lld ms; peak resident %ld MB\n",
        requests, bytes >> 20, early, done, wrong, static_cast<long long>(ms(sent - started)),
        static_cast<long long>(ms(reading)), static_cast<long long>(ms(ended - sent)),
        peakResidentMegabytes());
    if (!finished) std::printf("DEAD-LOCK: %d requests never answered in 10 minutes\n", requests - done);
    std::fflush(stdout);
    _exit(finished && wrong == 0 ? 0 : 1);
}
