#pragma once

// Runs of the test helper that misbehave on purpose (see helper/fake_qap.cpp), each checked to
// the byte, and the counts that show what a run left behind: descriptors and child processes.

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/host_services.hpp"
#include "helper/pattern.hpp"

namespace korvane::faults {

enum class HelperFault {
    ClosesInputAtOnce,    // closes its input, then writes both outputs
    NeverReadsItsInput,   // writes both outputs while the host still tries to write its input
    ExitsDuringTheInput,  // reads a quarter of its input, writes, and exits with 5
};
inline constexpr HelperFault kHelperFaults[] = {
    HelperFault::ClosesInputAtOnce, HelperFault::NeverReadsItsInput, HelperFault::ExitsDuringTheInput};

// Empty when the run ended as it should, with `bytes` of the pattern on each output; else the fault.
inline std::string runHelperFault(ProcessStarter& starter, const std::string& helper, HelperFault fault,
                                  size_t bytes) {
    const std::string input = patternBytes(0, bytes, kInputSeed);
    ProcessRequest request;
    request.program = helper;
    request.workingFolder = "/";
    request.input = input;
    int expectedCode = 0;
    switch (fault) {
        case HelperFault::ClosesInputAtOnce:
            request.arguments = {"close-input", std::to_string(bytes)};
            break;
        case HelperFault::NeverReadsItsInput:
            request.arguments = {"flood", std::to_string(bytes)};
            break;
        case HelperFault::ExitsDuringTheInput:
            request.arguments = {"exit-early", std::to_string(bytes / 4), std::to_string(bytes)};
            expectedCode = 5;
            break;
    }
    auto outcome = starter.run(request);
    if (!outcome) return "waiting failed: " + outcome.error().text();
    auto* exit = std::get_if<ProcessExit>(&outcome.value());
    if (!exit) return "not started: " + std::get<ProcessNotStarted>(outcome.value()).reason;
    if (exit->code != expectedCode) return "exit code " + std::to_string(exit->code);
    for (const auto& [name, text, seed] :
         {std::tuple{"stdout", &exit->out, kOutSeed}, {"stderr", &exit->err, kErrSeed}}) {
        if (text->size() != bytes)
            return std::string(name) + " has " + std::to_string(text->size()) + " bytes";
        if (const size_t at = patternMismatch(*text, seed); at != std::string::npos)
            return std::string(name) + " differs at byte " + std::to_string(at);
    }
    return "";
}

inline int openDescriptorCount() {
    int count = 0;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(folder)) count += entry->d_name[0] != '.';
        ::closedir(folder);
        --count;  // the listing's own descriptor
    }
    return count;
}

// Children of this process, running or zombies not yet waited for.
inline int childProcessCount() {
    int count = 0;
    const std::string self = std::to_string(::getpid());
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
            std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
            std::string line;
            std::getline(stat, line);
            // pid (name) state ppid ...: the name may hold spaces and brackets, so read after the last ")".
            const size_t close = line.rfind(')');
            if (close == std::string::npos) continue;
            char state = 0;
            int parent = 0;
            if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
                std::to_string(parent) == self)
                ++count;
        }
        ::closedir(proc);
    }
    return count;
}

}  // namespace korvane::faults
