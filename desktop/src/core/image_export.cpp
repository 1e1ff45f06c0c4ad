/*
 * Turns SVG text into a saved file or a clipboard image, as PNG where needed. Saving asks the user
 * for a path first, since the chosen name or file type settles the format, and only then draws and
 * writes. The clipboard route always draws. Both take their scale from the same argument and reach
 * the renderer through one helper, so a host without a renderer can still save SVG.
 */
#include "image_export.hpp"

#include <cmath>

#include "durable_file.hpp"
#include "host_operations.hpp"
#include "op_args.hpp"
#include "paths.hpp"

namespace korvane {
namespace {

// Index 0 in the chooser's list is SVG and index 1 is PNG; the initial type and the fallback in
// formatOf rely on that order.
const SaveChooser::FileType kSvgType{"SVG image", "svg"};
const SaveChooser::FileType kPngType{"PNG image", "png"};

std::string number(double value) {
    const long long whole = std::llround(value);
    return std::to_string(whole);
}

// Lowers ASCII letters only, so the bytes of other UTF-8 characters stay as they are.
std::optional<std::string> lowerExtension(std::string_view path) {
    auto extension = extensionOf(path);
    if (!extension) return std::nullopt;
    for (char& c : *extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

Result<std::string> renderPng(const HostContext& context, const std::string& svg, double scale) {
    if (!context.services().images) return Error("Images cannot be drawn here");
    return context.services().images->renderPng(svg, scale);
}

}  // namespace

Result<PixelSize> pngSize(double width, double height, double scale) {
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0)
        return Error("The image has no size");
    // The small subtraction absorbs floating-point noise: a product of 200.0000000000001 gives
    // 200, not 201.
    const double w = std::ceil(width * scale - 1e-9), h = std::ceil(height * scale - 1e-9);
    // Compared as doubles, before the casts to int. 16384 × 4096 is exactly the pixel limit and
    // passes; 16384 × 4097 does not.
    if (w > kMaxPngSide || h > kMaxPngSide || w * h > static_cast<double>(kMaxPngPixels)) {
        return Error("The PNG would be " + number(w) + " × " + number(h) + " pixels, more than " +
                     std::to_string(kMaxPngSide) + " on a side or " + std::to_string(kMaxPngPixels / (1024 * 1024)) +
                     " million in all; export it as SVG");
    }
    // A product of 1e-9 or less rounds up to 0 above, hence the minimum of 1.
    return PixelSize{std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h))};
}

double pngScale(const Json& args) {
    const Json* value = argMember(args, "scale");
    if (!value || !value->is_number()) return kDefaultPngScale;
    const double scale = value->get<double>();
    // Out-of-range scales are not clamped: 8 is kept, but 8.5 gives 2.
    return std::isfinite(scale) && scale > 0 && scale <= kMaxPngScale ? scale : kDefaultPngScale;
}

std::string suggestedFileName(std::string_view name) {
    // Both separators cut on every platform: "a/b\c.svg" gives "c.svg", and "a/" leaves nothing,
    // so the default name is used.
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
    std::string clean;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) clean += c;
    }
    if (clean.empty() || clean == "." || clean == "..") return "Diagram.svg";
    return clean;
}

ImageFormat formatOf(const SaveChoice& choice) {
    const auto extension = lowerExtension(choice.path);
    if (extension == kPngType.extension) return ImageFormat::Png;
    if (extension == kSvgType.extension) return ImageFormat::Svg;
    // An unset type never equals 1, so it falls to SVG. "plan.pdf" with type 1 becomes PNG data
    // under that same name.
    return choice.type == 1 ? ImageFormat::Png : ImageFormat::Svg;
}

Result<Json> saveFile(HostContext& context, const Json& args) {
    auto name = requiredText(args, "name");
    if (!name) return name.error();
    auto svg = requiredText(args, "svg");
    if (!svg) return svg.error();
    const double scale = pngScale(args);
    auto services = desktop(context);
    if (!services) return services.error();

    SaveChooser chooser;
    chooser.title = kSaveImageTitle;
    chooser.suggestedName = suggestedFileName(name.value());
    chooser.startFolder = context.folder().value_or(context.home());
    chooser.types = {kSvgType, kPngType};
    chooser.initialType = lowerExtension(chooser.suggestedName) == kPngType.extension ? 1 : 0;
    const auto choice = services.value()->chooseSaveFile(chooser);
    if (!choice) return Json(nullptr);

    // Written to exactly the path the user chose: the page names no path, only the suggestion.
    const std::string& path = choice->path;
    Result<std::string> bytes = svg.value();
    // A failed drawing returns before the write, so a file already at the path is left untouched.
    if (formatOf(*choice) == ImageFormat::Png) bytes = renderPng(context, svg.value(), scale);
    if (!bytes) return bytes.error();
    const Status written = writeFileDurably(path, bytes.value());
    if (!written) return Error("Cannot write " + path, {written.error().text()});
    return Json(path);
}

Result<Json> writeClipboardImage(HostContext& context, const Json& args) {
    auto svg = requiredText(args, "svg");
    if (!svg) return svg.error();
    auto services = desktop(context);
    if (!services) return services.error();
    // Drawn before the clipboard is touched, so a failure here keeps its former content.
    auto png = renderPng(context, svg.value(), pngScale(args));
    if (!png) return png.error();
    const Status placed = services.value()->writeClipboardImage(png.value());
    if (!placed) return placed.error();
    return Json(nullptr);
}

}  // namespace korvane
