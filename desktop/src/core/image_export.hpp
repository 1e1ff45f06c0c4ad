#pragma once

#include <string>
#include <string_view>

#include "error.hpp"
#include "host_context.hpp"
#include "json.hpp"

namespace korvane {

// Images the page hands over as SVG text: saved where the user chooses in the system's save
// chooser, as SVG or as PNG by the chosen name, or put on the clipboard as PNG.

inline constexpr const char* kSaveImageTitle = "Export Diagram";

// A PNG larger than this takes hundreds of megabytes to draw, and many programs refuse it.
inline constexpr int kMaxPngSide = 16384;
inline constexpr long long kMaxPngPixels = 64LL * 1024 * 1024;
inline constexpr double kDefaultPngScale = 2;
inline constexpr double kMaxPngScale = 8;

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The pixels of an image `width` × `height` units drawn at `scale` (rounded up, at least 1), or
// the sentence that says it would be too large.
Result<PixelSize> pngSize(double width, double height, double scale);

// The member `scale`: a number above 0 and at most kMaxPngScale; anything else counts as absent,
// which is kDefaultPngScale.
double pngScale(const Json& args);

// The name the chooser suggests: the last segment of `name`, without control characters; a name
// that has nothing left is "Diagram.svg".
std::string suggestedFileName(std::string_view name);

enum class ImageFormat { Svg, Png };

// By the chosen name's extension, in any case; a name without ".svg" or ".png" takes the type
// selected in the chooser, and SVG when the chooser did not tell.
ImageFormat formatOf(const SaveChoice& choice);

// "saveFile": `name` (the suggested name), `svg`, and `scale` for a PNG. The chosen path, or null
// when the chooser was cancelled; nothing is written then.
Result<Json> saveFile(HostContext& context, const Json& args);

// The image form of "clipboard": `svg` drawn at `scale`, put on the clipboard as PNG.
Result<Json> writeClipboardImage(HostContext& context, const Json& args);

}  // namespace korvane
