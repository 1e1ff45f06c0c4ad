#pragma once

// The floors: the least each in-process figure needs, written straight on the system calls, so
// that the host's figure can be read as a ratio to what this machine can do at best.
#include <string>
#include <vector>

namespace korvane::bench {

// posix_spawn of `program` without arguments, pipes or anything else, then waitpid. The exit status.
int spawnAndWait(const std::string& program);

// Runs `program` with `arguments`, its standard output on one pipe read to the end in 64 KB
// reads; the bytes read.
size_t readProgramOutput(const std::string& program, const std::vector<std::string>& arguments);

// A depth-first walk with readdir alone, entering folders down to `depth` levels below `root`,
// collecting the files whose names end in `extension` (ASCII case ignored) until `cap` are found,
// then sorting them when the cap was not reached. The paths found.
std::vector<std::string> bareWalk(const std::string& root, int depth, size_t cap,
                                  const std::string& extension);

// inotify_init1, then one inotify_add_watch for `root` and every folder below it, found with
// readdir. The inotify descriptor, to be closed by the caller; the watch count in `watches`.
int bareWatch(const std::string& root, size_t& watches);

}  // namespace korvane::bench
