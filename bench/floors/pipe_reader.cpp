/*
 * Runs a program with its standard output on a pipe and counts what it writes. The pipe is drained
 * before waitpid, since a child blocked on a full pipe would never exit.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "floors.hpp"

extern char** environ;

namespace korvane::bench {

size_t readProgramOutput(const std::string& program, const std::vector<std::string>& arguments) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return 0;
    // The copy made by dup2 loses close-on-exec, so the child keeps only its standard output from
    // this pipe.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    if (started == 0) {
        char buffer[64 * 1024];
        ssize_t n;
        // End of file arrives only because the parent closed its own write end above; a read
        // interrupted by a signal is retried.
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
            if (n > 0) out.append(buffer, static_cast<size_t>(n));
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(fds[0]);
    return out.size();
}

}  // namespace korvane::bench
