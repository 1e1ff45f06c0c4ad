// Writes the trees the benchmarks walk and watch, as fast as the file system allows: empty files,
// made with one open and one close each.
//   files <root> <levels> <fanout> <per-folder>   fanout^levels folders of <per-folder> files each;
//                                                  every fourth file ends in ".mxunit", the rest in
//                                                  ".json"; plus a chain 12 folders deep
//   dirs <root> <count> <fanout>                   <count> folders, <fanout> per parent
//   flat <folder> <count>                          <count> empty files b000000... in one folder
//   burst <folder> <count>                         appends one byte to each of those files
// Prints the number of files or folders made, or the seconds the burst took.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool makeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

bool touch(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::string numbered(const char* prefix, long i, const char* suffix) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%06ld%s", prefix, i, suffix);
    return name;
}

long files(const std::string& folder, int levels, int fanout, int perFolder) {
    if (!makeFolder(folder)) return -1;
    if (levels == 0) {
        for (int i = 0; i < perFolder; ++i) {
            if (!touch(folder + "/" + numbered("f", i, i % 4 == 0 ? ".mxunit" : ".json"))) return -1;
        }
        return perFolder;
    }
    long made = 0;
    for (int i = 0; i < fanout; ++i) {
        const long below = files(folder + "/" + numbered("d", i, ""), levels - 1, fanout, perFolder);
        if (below < 0) return -1;
        made += below;
    }
    return made;
}

long deepChain(const std::string& root) {
    std::string folder = root + "/deep";
    for (int level = 1; level <= 12; ++level) {
        if (!makeFolder(folder) || !touch(folder + "/" + numbered("level", level, ".mxunit"))) return -1;
        folder += "/" + numbered("d", level, "");
    }
    return 12;
}

long dirs(const std::string& root, long count, int fanout) {
    if (!makeFolder(root)) return -1;
    for (long i = 0; i < count; ++i) {
        // Folder i lives in folder i / fanout - 1 (the first fanout at the root), breadth first.
        const long parent = i / fanout - 1;
        std::string path = root;
        for (long at = parent, depth = 0; at >= 0 && depth < 64; at = at / fanout - 1, ++depth) {
            path.insert(root.size(), "/" + numbered("d", at, ""));
        }
        if (!makeFolder(path + "/" + numbered("d", i, ""))) return -1;
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    long result = -1;
    if (mode == "files" && argc == 6) {
        result = files(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
        if (result >= 0) {
            const long chain = deepChain(argv[2]);
            result = chain < 0 ? -1 : result + chain;
        }
    } else if (mode == "dirs" && argc == 5) {
        result = dirs(argv[2], std::atol(argv[3]), std::atoi(argv[4]));
    } else if (mode == "flat" && argc == 4) {
        if (makeFolder(argv[2])) {
            result = std::atol(argv[3]);
            for (long i = 0; i < result; ++i) {
                if (!touch(std::string(argv[2]) + "/" + numbered("b", i, ""))) result = -1;
            }
        }
    } else if (mode == "burst" && argc == 4) {
        const auto start = std::chrono::steady_clock::now();
        const long count = std::atol(argv[3]);
        for (long i = 0; i < count; ++i) {
            const int fd = ::open((std::string(argv[2]) + "/" + numbered("b", i, "")).c_str(),
                                  O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fd < 0 || ::write(fd, "x", 1) != 1) return 1;
            ::close(fd);
        }
        std::printf("%.6f\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return 0;
    } else {
        std::fputs("usage: make-tree files|dirs|flat|burst ...\n", stderr);
        return 2;
    }
    if (result < 0) {
        std::perror("make-tree");
        return 1;
    }
    std::printf("%ld\n", result);
    return 0;
}
