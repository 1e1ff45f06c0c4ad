#include "open_file_limit.hpp"

#include <sys/resource.h>

namespace korvane::posix {

void raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);  // a refusal leaves the old limit, which still works
}

}  // namespace korvane::posix
