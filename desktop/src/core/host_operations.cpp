#include "host_operations.hpp"

#include "file_inside.hpp"
#include "file_watch.hpp"
#include "find_files.hpp"
#include "image_export.hpp"
#include "op_args.hpp"
#include "paths.hpp"
#include "state_file.hpp"
#include "text_case.hpp"

namespace korvane {
namespace {

Result<Json> answer(const Status& status) {
    if (!status) return status.error();
    return Json(nullptr);
}

// The code point at `i` of valid UTF-8, moving `i` past it.
char32_t nextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) code = (code << 6) | (byte(i + k) & 0x3F);
    i += length;
    return code;
}

constexpr const char* kOnlySavedFiles = "Only the files the app saved open from here.";

}  // namespace

Result<DesktopServices*> desktop(const HostContext& context) {
    if (!context.services().desktop) return Error("The desktop cannot be reached");
    return context.services().desktop.get();
}

bool isWebLink(std::string_view url) {
    const std::string lower = toLowerUnicode(url);
    if (!lower.starts_with("https://") && !lower.starts_with("http://") && !lower.starts_with("mailto:"))
        return false;
    // Texts from the page are valid UTF-8: the bridge's reader refuses anything else.
    for (size_t i = 0; i < url.size();) {
        const char32_t c = nextCodePoint(url, i);
        if (c <= 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    }
    return true;
}

Result<Json> findFilesOperation(HostContext&, const Json& args) {
    auto root = requiredText(args, "root");
    if (!root) return root.error();
    const auto skip = optionalTextList(args, "skip");
    auto extension = requiredText(args, "extension");
    if (!extension) return extension.error();
    return Json(findFiles(root.value(), skip, extension.value()));
}

Result<Json> saveState(HostContext& context, const Json& args) {
    const Json* state = argMember(args, "state");
    return answer(writeState(context, state ? *state : Json(nullptr)));
}

Result<Json> writeClipboard(HostContext& context, const Json& args) {
    if (optionalText(args, "svg")) return writeClipboardImage(context, args);
    auto text = requiredText(args, "text");
    if (!text) return text.error();
    auto services = desktop(context);
    if (!services) return services.error();
    return answer(services.value()->writeClipboard(text.value()));
}

Result<Json> pickFolder(HostContext& context, const Json& args) {
    auto services = desktop(context);
    if (!services) return services.error();
    const std::string* start = optionalText(args, "start");
    const auto chosen = services.value()->chooseFolder(
        kPickFolderTitle, start ? std::optional<std::string>(*start) : std::nullopt);
    if (!chosen) return Json(nullptr);

    const Status opened = openFolder(context, *chosen);
    if (!opened) return opened.error();
    return Json(*chosen);
}

Status openFolder(HostContext& context, const std::string& folder) {
    context.setFolder(folder);
    // The page's state is kept; only "folder" changes.
    const Status written = rewriteState(context);
    if (!written) return written;
    restartWatch(context);
    return success();
}

Result<Json> openExternal(HostContext& context, const Json& args) {
    auto url = requiredText(args, "url");
    if (!url) return url.error();
    if (!isWebLink(url.value())) return Error("Only web links open from here: " + url.value());
    auto services = desktop(context);
    if (!services) return services.error();
    return answer(services.value()->openAddress(url.value()));
}

Result<Json> openPath(HostContext& context, const Json& args) {
    auto path = requiredText(args, "path");
    if (!path) return path.error();
    if (!isInside(context.storage(), path.value())) return Error(kOnlySavedFiles);
    // The path that was checked is the one opened: the system would resolve a ".." after a link
    // to a folder outside the data folder instead of dropping the name before it. Once links are
    // resolved it must still be a file inside the data folder; the launcher gets that resolved
    // path, so a link swapped in afterwards cannot redirect it.
    const auto file = openFileInside(context.storage(), joinSegments(lexicalSegments(path.value())),
                                     /*readContent=*/false);
    if (file.verdict == FileInside::Verdict::Unopenable) return Error(osErrorText(file.error));
    if (file.verdict != FileInside::Verdict::Opened) return Error(kOnlySavedFiles);
    auto services = desktop(context);
    if (!services) return services.error();
    return answer(services.value()->openFile(file.resolvedPath));
}

}  // namespace korvane
