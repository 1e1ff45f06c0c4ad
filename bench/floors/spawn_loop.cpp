/*
 * Starts one child and blocks until it is reaped, retrying waitpid after a signal.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "floors.hpp"

extern char** environ;

namespace korvane::bench {

int spawnAndWait(const std::string& program) {
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // This is the raw wait status: exit code 1 gives 256.
    return status;
}

}  // namespace korvane::bench
