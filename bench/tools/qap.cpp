// The benchmarks' helper program, named qap so that the host's exec runs it:
//   (no argument)   exits at once: the least a program run can cost
//   cat <file>      writes the file's bytes to standard output
//   bytes <count>   writes <count> bytes of ASCII letters to standard output
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool writeAll(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 0;
    const std::string mode = argv[1];
    std::vector<char> buffer(1 << 20);
    if (mode == "cat" && argc > 2) {
        const int fd = ::open(argv[2], O_RDONLY | O_CLOEXEC);
        if (fd < 0) return 1;
        ssize_t n;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
            if (!writeAll(buffer.data(), static_cast<size_t>(n))) return 1;
        }
        return n < 0 ? 1 : 0;
    }
    if (mode == "bytes" && argc > 2) {
        std::memset(buffer.data(), 'x', buffer.size());
        for (size_t left = std::strtoull(argv[2], nullptr, 10); left > 0;) {
            const size_t chunk = left < buffer.size() ? left : buffer.size();
            if (!writeAll(buffer.data(), chunk)) return 1;
            left -= chunk;
        }
        return 0;
    }
    return 2;
}
