#include "state_file.hpp"

#include "file_io.hpp"
#include "paths.hpp"

namespace korvane {

std::string stateFilePath(const std::string& storage) { return joinPath(storage, "state.json"); }

Json readState(const std::string& storage) {
    const auto text = readWholeFile(stateFilePath(storage));
    if (!text) return Json::object();
    auto parsed = parseJson(*text);
    if (!parsed || !parsed->is_object()) return Json::object();
    return std::move(*parsed);
}

}  // namespace korvane
