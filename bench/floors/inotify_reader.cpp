// The floor of the watcher's burst: watches one folder with inotify and reads its queue until
// it has seen <count> distinct changed names or nothing came for one second. Prints the names
// seen, the overflows and its own CPU time in milliseconds. Usage: inotify-reader <folder> <count>
// (it prints "watching" once the watch is set, so the burst can start).
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

namespace {

double cpuMilliseconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const size_t count = std::strtoul(argv[2], nullptr, 10);
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0 || ::inotify_add_watch(fd, argv[1],
                                      IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO |
                                          IN_DELETE | IN_ONLYDIR) < 0) {
        std::perror("inotify");
        return 1;
    }
    std::printf("watching\n");
    std::fflush(stdout);
    const double start = cpuMilliseconds();
    std::unordered_set<std::string> seen;
    size_t overflows = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    pollfd watched{fd, POLLIN, 0};
    // Waits as long as it takes for the first change, then stops once the names stop coming.
    while (seen.size() < count && ::poll(&watched, 1, seen.empty() ? -1 : 1000) > 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_Q_OVERFLOW) ++overflows;
            if (event->len > 0) seen.emplace(event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    std::printf("{\"seen\": %zu, \"overflows\": %zu, \"cpuMs\": %.3f}\n", seen.size(), overflows,
                cpuMilliseconds() - start);
    return 0;
}
