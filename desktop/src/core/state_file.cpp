#include "state_file.hpp"

#include <filesystem>
#include <mutex>

#include "durable_file.hpp"
#include "file_io.hpp"
#include "paths.hpp"
#include "window_geometry.hpp"

namespace korvane {
namespace {

// Every write goes through the one temporary file, so two writes must take turns.
std::mutex writeLock;

Status createDataFolder(const HostContext& context) {
    std::error_code error;
    std::filesystem::create_directories(context.storage(), error);
    if (error) return Error(osErrorText(error));
    return success();
}

// Under the write lock: the host's members are taken only now, so that whichever write comes last
// holds the latest folder and window.
Status writeLocked(const HostContext& context, Json value) {
    if (const auto folder = context.folder()) value["folder"] = *folder;
    // The window is the host's alone: whatever the page sent under its name goes.
    value.erase(kWindowMember);
    if (const auto window = context.windowGeometry()) value[kWindowMember] = windowGeometryJson(*window);
    return replaceFileDurably(stateTemporaryPath(context.storage()), stateFilePath(context.storage()),
                              writeJsonPretty(value));
}

}  // namespace

std::string stateFilePath(const std::string& storage) { return joinPath(storage, "state.json"); }
std::string stateTemporaryPath(const std::string& storage) { return joinPath(storage, "state.json.tmp"); }

Json readState(const std::string& storage) {
    const auto text = readWholeFile(stateFilePath(storage));
    if (!text) return Json::object();
    auto parsed = parseJson(*text);
    if (!parsed || !parsed->is_object()) return Json::object();
    return std::move(*parsed);
}

Json pageState(Json state) {
    state.erase("folder");
    state.erase(kWindowMember);
    return state;
}

Status writeState(const HostContext& context, Json value) {
    if (value.is_null()) value = Json::object();
    if (!value.is_object()) return Error("The state to save is not an object");
    if (const Status made = createDataFolder(context); !made) return made;
    std::lock_guard lock(writeLock);
    return writeLocked(context, std::move(value));
}

Status rewriteState(const HostContext& context) {
    if (const Status made = createDataFolder(context); !made) return made;
    // Read under the lock too: a page's save landing in between would otherwise be undone.
    std::lock_guard lock(writeLock);
    return writeLocked(context, readState(context.storage()));
}

}  // namespace korvane
