#pragma once

// What the fuzz targets share: a limit on input size, a check that stops the run with its reason,
// and a data folder on disk with links in it that lead out of it.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "core/host_context.hpp"

namespace korvane::fuzz {

// Longer inputs only repeat what shorter ones reach, and slow every run down.
inline constexpr size_t kMaxInput = 64 * 1024;

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

inline std::string_view textOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Replaces every "~D" in `text` with the data folder's path, so that inputs can name files in a
// folder whose name changes from run to run.
inline std::string withDataFolder(std::string_view text, const std::string& storage) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == 'D') {
            out += storage;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A folder made once per process and removed at its end (in memory when /dev/shm exists, since
// some targets write files on every run):
//   outside/secret.txt                  a file no route may serve or open
//   Korvane Companion/                  the data folder, holding
//     state.json, exports/notes.txt     files that may be served
//     leak.txt -> outside/secret.txt    links that lead out of it
//     up -> the fixture folder
//     passwd -> /etc/passwd, zeros -> /dev/zero
//     notes-link.txt -> exports/notes.txt   a link that stays inside
//     pipe                              a named pipe
class Fixture {
public:
    static const Fixture& get() {
        static const Fixture fixture;
        return fixture;
    }

    std::string root;
    std::string storage;
    std::string secret = "KORVANE-FUZZ-SECRET";
    std::string state = "{\"global\":{\"k\":1},\"folder\":\"/projects/App\"}";
    std::string notes = "notes";

private:
    Fixture() {
        namespace fs = std::filesystem;
        const fs::path base = fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        std::string pattern = (base / "korvane-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        storage = root + "/Korvane Companion";
        fs::create_directories(root + "/outside");
        fs::create_directories(storage + "/exports");
        std::ofstream(root + "/outside/secret.txt") << secret;
        std::ofstream(storage + "/state.json") << state;
        std::ofstream(storage + "/exports/notes.txt") << notes;
        fs::create_symlink(root + "/outside/secret.txt", storage + "/leak.txt");
        fs::create_directory_symlink(root, storage + "/up");
        fs::create_symlink("/etc/passwd", storage + "/passwd");
        fs::create_symlink("/dev/zero", storage + "/zeros");
        fs::create_symlink("exports/notes.txt", storage + "/notes-link.txt");
        ::mkfifo((storage + "/pipe").c_str(), 0600);
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

// A context on the fixture's data folder whose scripts go nowhere.
inline std::shared_ptr<HostContext> fixtureContext(std::optional<std::string> folder = std::nullopt,
                                                   HostServices services = {}) {
    const auto& fixture = Fixture::get();
    return std::make_shared<HostContext>(
        [](std::string, std::optional<uint64_t>) {}, "/opt/korvane", fixture.storage, fixture.root,
        ProcessEnvironment{"/tmp", "/usr/bin"}, std::move(folder), std::move(services));
}

}  // namespace korvane::fuzz
