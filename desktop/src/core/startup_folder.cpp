#include "startup_folder.hpp"

#include "paths.hpp"

namespace korvane {
namespace {

std::string absoluteForm(std::string_view path, std::string_view cwd) {
    // A relative name is resolved the way a shell resolves it, so that "." shows the folder's name.
    std::string out = (!path.empty() && path.front() == '/') ? std::string(path)
                                                             : joinSegments(lexicalSegments(joinPath(cwd, path)));
    // A trailing separator would leave the folder without a last name to show.
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

}  // namespace

std::optional<std::string> folderFromArgument(std::string_view argument, std::string_view cwd,
                                              const IsDirectory& isDirectory) {
    if (argument.empty()) return std::nullopt;
    const std::string path = absoluteForm(argument, cwd);
    if (isDirectory(path)) return path;
    const auto extension = extensionOf(path);
    if (extension && equalsIgnoringAsciiCase(*extension, "mpr")) return parentOf(path);
    return std::nullopt;
}

std::optional<std::string> folderFromState(const Json& state, const IsDirectory& isDirectory) {
    if (!state.is_object()) return std::nullopt;
    const auto it = state.find("folder");
    if (it == state.end() || !it->is_string()) return std::nullopt;
    std::string folder = it->get<std::string>();
    if (!isDirectory(folder)) return std::nullopt;
    return folder;
}

}  // namespace korvane
