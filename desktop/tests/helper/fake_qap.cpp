// A stand-in for the helper program in the host's tests; its first argument picks what it does.
//   exit3         writes a message to standard error and exits with 3
//   invalid       writes bytes that are not valid UTF-8
//   ignore-input  never reads its input and writes "done"
//   echo          copies its input to its output as it reads it, and "<bytes read>" to stderr
//   echo-when F [D]  the same, once the file F exists (so that many runs can be held at once), and
//                 then makes the file D
//   args          writes each further argument on a line of its own
//   cwd           writes its working folder
//   signal        ends itself with SIGTERM
// and, for the faults of a run, writing N bytes of the pattern (pattern.hpp) to each output in turn:
//   close-input N       closes its input at once, then writes
//   flood N             writes without ever reading its input
//   exit-early K N      reads K bytes of its input, checks them, writes, and exits with 5 while the
//                       host is still writing the rest
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "pattern.hpp"

namespace {

bool writeAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Both outputs in turn, a piece at a time, so that the host must read both while it writes.
int writeBothOutputs(uint64_t total) {
    constexpr size_t kPiece = 48 * 1024 + 7;
    for (uint64_t at = 0; at < total;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(kPiece, total - at));
        if (!writeAll(1, patternBytes(at, n, kOutSeed).data(), n)) return 1;
        if (!writeAll(2, patternBytes(at, n, kErrSeed).data(), n)) return 1;
        at += n;
    }
    return 0;
}

uint64_t number(const char* text) { return std::strtoull(text, nullptr, 10); }

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "close-input" && argc > 2) {
        close(0);
        return writeBothOutputs(number(argv[2]));
    }
    if (mode == "flood" && argc > 2) return writeBothOutputs(number(argv[2]));
    if (mode == "exit-early" && argc > 3) {
        const uint64_t wanted = number(argv[2]);
        std::string read_(wanted, '\0');
        for (uint64_t at = 0; at < wanted;) {
            const ssize_t n = read(0, read_.data() + at, wanted - at);
            if (n <= 0) return 6;
            at += static_cast<uint64_t>(n);
        }
        if (patternMismatch(read_, kInputSeed) != std::string::npos) return 7;
        return writeBothOutputs(number(argv[3])) == 0 ? 5 : 1;
    }
    if (mode == "exit3") {
        std::fputs("error: the project cannot be read\n", stderr);
        std::fputs("partial", stdout);
        return 3;
    }
    if (mode == "invalid") {
        static const char bytes[] = "ok \xff\xfe end \xe2\x82";
        std::fwrite(bytes, 1, sizeof bytes - 1, stdout);
        return 0;
    }
    if (mode == "ignore-input") {
        std::fputs("done", stdout);
        return 0;
    }
    if (mode == "echo-when" && argc > 2) {
        while (access(argv[2], F_OK) != 0) usleep(10000);
    }
    if (mode == "echo" || mode == "echo-when") {
        char buffer[16384];
        size_t total = 0;
        ssize_t n;
        while ((n = read(0, buffer, sizeof buffer)) > 0) {
            total += static_cast<size_t>(n);
            for (ssize_t at = 0; at < n;) {
                const ssize_t written = write(1, buffer + at, static_cast<size_t>(n - at));
                if (written <= 0) return 1;
                at += written;
            }
        }
        std::fprintf(stderr, "%zu", total);
        if (mode == "echo-when" && argc > 3) std::ofstream(argv[3]) << "done";
        return 0;
    }
    if (mode == "args") {
        for (int i = 2; i < argc; ++i) std::printf("%s\n", argv[i]);
        return 0;
    }
    if (mode == "cwd") {
        char buffer[4096];
        if (!getcwd(buffer, sizeof buffer)) return 1;
        std::fputs(buffer, stdout);
        return 0;
    }
    if (mode == "signal") {
        std::raise(SIGTERM);
        return 0;
    }
    std::fprintf(stderr, "unrecognized subcommand '%s'\n", mode.c_str());
    return 2;
}
