#include "state_file.hpp"

#include <filesystem>
#include <mutex>

#include "durable_file.hpp"
#include "file_io.hpp"
#include "paths.hpp"

namespace korvane {
namespace {

// Every write goes through the one temporary file, so two writes must take turns.
std::mutex writeLock;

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

Status writeState(const HostContext& context, Json value) {
    if (value.is_null()) value = Json::object();
    if (!value.is_object()) return Error("The state to save is not an object");
    if (const auto folder = context.folder()) value["folder"] = *folder;

    std::error_code error;
    std::filesystem::create_directories(context.storage(), error);
    if (error) return Error(osErrorText(error));
    const std::string text = writeJsonPretty(value);
    std::lock_guard lock(writeLock);
    return replaceFileDurably(stateTemporaryPath(context.storage()), stateFilePath(context.storage()), text);
}

}  // namespace korvane
