// Stress: a writer saving the state in a loop is killed with SIGKILL at random moments; after
// every kill state.json must be there and hold one complete state.
//   stress-state-kill <rounds> <data folder>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "core/file_io.hpp"
#include "core/state_file.hpp"

using namespace korvane;

namespace {

constexpr size_t kPadding = 300000;  // large enough that a write takes a while

[[noreturn]] void saveForEver(const std::string& storage, int round) {
    HostContext context([](std::string, std::optional<uint64_t>) {}, "/", storage, "/tmp",
                        ProcessEnvironment{}, "/projects/Shop");
    for (long i = 0;; ++i) {
        Json state = {{"round", round}, {"save", i}, {"padding", std::string(kPadding + i % 1000, 'p')}};
        if (!writeState(context, state)) _exit(3);
    }
}

// Empty when the file is one complete state; the fault otherwise.
std::string fault(const std::string& storage) {
    const auto text = readWholeFile(stateFilePath(storage));
    if (!text) return "state.json is missing";
    const auto state = parseJson(*text);
    if (!state || !state->is_object())
        return "state.json is not a JSON object (" + std::to_string(text->size()) + " bytes)";
    if (!state->contains("save") || !state->contains("padding") || (*state)["folder"] != "/projects/Shop") {
        return "state.json lacks members";
    }
    const long save = (*state)["save"];
    if ((*state)["padding"] != std::string(kPadding + save % 1000, 'p'))
        return "state.json holds a torn padding";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: stress-state-kill <rounds> <data folder>\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::string storage = argv[2];
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delay(1, 40);
    int faults = 0;
    long kills = 0;
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = fork();
        if (child == 0) saveForEver(storage, round);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++kills;
        // The first round may be killed before its first write finished: no file yet is no fault.
        const std::string found = fault(storage);
        if (!found.empty() && !(round == 0 && found == "state.json is missing")) {
            ++faults;
            std::printf("round %d: %s\n", round, found.c_str());
        }
    }
    std::printf("state kill stress: %d rounds, %ld killed while saving, %d faults\n", rounds, kills, faults);
    return faults == 0 ? 0 : 1;
}
