#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "error.hpp"

namespace korvane {

// The things the host asks of its operating system and desktop, each behind a small interface so
// that the core decides everything and tests can stand in for the system.

// ---- Starting a program -------------------------------------------------------------------------

struct ProcessRequest {
    std::string program;                 // a path, or a bare name looked up the platform's way
    std::vector<std::string> arguments;  // passed one by one, as given
    std::string workingFolder;
    std::string_view input;  // written whole to standard input, which is then closed
};

// The program ran to its end.
struct ProcessExit {
    int code = 0;  // the exit status; a program ended by signal N gives 128 + N
    std::string out;
    std::string err;
};

// The program could not be started; `reason` is the system's text for why.
struct ProcessNotStarted {
    std::string reason;
};

using ProcessOutcome = std::variant<ProcessExit, ProcessNotStarted>;

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Runs the program to its end, with no time limit; an error only when waiting for it failed.
    virtual Result<ProcessOutcome> run(const ProcessRequest& request) = 0;
};

// ---- Watching a folder --------------------------------------------------------------------------

// A running watch; dropping it stops it, and no report arrives after that.
class Watch {
public:
    virtual ~Watch() = default;
};

// What the system reported, in the watcher's own classes; the core decides what each means.
struct WatchEvent {
    enum class Class { Create, Modify, Remove, Access, Other };
    Class what = Class::Other;
    std::vector<std::string> paths;  // absolute: the watched folder as given joined with the names below it
};

// An event, or the watcher's error (an overflow, say) when it lost events.
using WatchReport = Result<WatchEvent>;
using WatchCallback = std::function<void(const WatchReport&)>;

class FolderWatcher {
public:
    virtual ~FolderWatcher() = default;
    // Watches `folder` and everything below it, also folders made later; reports arrive on the
    // watcher's own thread. The error is the system's text.
    virtual Result<std::unique_ptr<Watch>> watch(const std::string& folder, WatchCallback callback) = 0;
};

// ---- The desktop: clipboard, choosers, launcher --------------------------------------------------

// What the save chooser offers: its title, the name it suggests, the folder it starts in, and the
// kinds of file it can filter by.
struct SaveChooser {
    struct FileType {
        std::string label;      // "SVG image"
        std::string extension;  // lower case, without the dot: "svg"
    };
    std::string title;
    std::string suggestedName;
    std::optional<std::string> startFolder;
    std::vector<FileType> types;
    size_t initialType = 0;  // the one selected at first
};

struct SaveChoice {
    std::string path;
    std::optional<size_t> type;  // the file type selected at the end, when the chooser tells
};

class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    // Unicode text on the clipboard, replacing what was there.
    virtual Status writeClipboard(const std::string& text) = 0;
    // An image, given as PNG bytes, on the clipboard, replacing what was there.
    virtual Status writeClipboardImage(const std::string& png) = 0;
    // The chosen folder's path; nullopt when the user cancelled or the choice has no local path.
    virtual std::optional<std::string> chooseFolder(const std::string& title,
                                                    const std::optional<std::string>& start) = 0;
    // The system's save chooser, which asks before it lets a file be replaced: the chosen path;
    // nullopt when the user cancelled or the choice has no local path.
    virtual std::optional<SaveChoice> chooseSaveFile(const SaveChooser& chooser) = 0;
    // Opens a web or mail address with the program the system associates with it.
    virtual Status openAddress(const std::string& address) = 0;
    // Opens a file with the program the system associates with it.
    virtual Status openFile(const std::string& path) = 0;
};

// ---- Drawing an SVG as PNG ------------------------------------------------------------------------

class ImageRenderer {
public:
    virtual ~ImageRenderer() = default;
    // The SVG text drawn at `scale` pixels per unit of its own size, as PNG bytes; a sentence for
    // the user when it cannot be (not SVG, too large).
    virtual Result<std::string> renderPng(std::string_view svg, double scale) = 0;
};

struct HostServices {
    std::shared_ptr<ProcessStarter> processes;
    std::shared_ptr<FolderWatcher> watcher;
    std::shared_ptr<DesktopServices> desktop;
    std::shared_ptr<ImageRenderer> images;
};

}  // namespace korvane
