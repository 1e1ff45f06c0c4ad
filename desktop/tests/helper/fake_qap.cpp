// A stand-in for the helper program in the host's tests; its first argument picks what it does.
//   exit3         writes a message to standard error and exits with 3
//   invalid       writes bytes that are not valid UTF-8
//   ignore-input  never reads its input and writes "done"
//   echo          copies its input to its output as it reads it, and "<bytes read>" to stderr
//   echo-when F   the same, once the file F exists (so that many runs can be held at once)
//   args          writes each further argument on a line of its own
//   cwd           writes its working folder
//   signal        ends itself with SIGTERM
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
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
