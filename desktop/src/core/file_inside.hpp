#pragma once

#include <string>

namespace korvane {

// A file that must lie inside a folder, judged on what the system actually opened. The caller has
// decided on the lexical path already (isInside); here every link, in the folder or above the file,
// is resolved on the opened descriptor, so that a link placed in the folder cannot lead out of it
// and nothing can swap the file between the check and the read.
struct FileInside {
    enum class Verdict {
        Opened,      // a regular file whose resolved path lies inside the resolved folder
        Outside,     // it exists, but links lead out of the folder
        NotAFile,    // a folder, a pipe, a device...
        Unopenable,  // missing, no access, or a name no file can have
    };
    Verdict verdict = Verdict::Unopenable;
    std::string resolvedPath;  // when opened: the file's path with every link resolved
    std::string bytes;         // when opened and asked for: its whole content
    int error = 0;             // when unopenable: the system's error number
};

// Opens `path` without side effects (a device or a pipe is never really opened), checks it, and
// with `readContent` reads it whole through the descriptor that was checked. Each platform
// provides it (src/posix for Linux).
FileInside openFileInside(const std::string& folder, const std::string& path, bool readContent);

}  // namespace korvane
