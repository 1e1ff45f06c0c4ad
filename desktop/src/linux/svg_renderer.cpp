/*
 * Turns SVG text into PNG bytes. renderPng parses the text into a librsvg handle; draw works out
 * the pixel size from the picture's own size and the scale, renders onto a cairo image and
 * collects the encoded file in a string. A failed step comes back as an Error. The library objects
 * live within one call and are released by hand on each path out.
 */
#include "svg_renderer.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <string>

#include "core/image_export.hpp"

namespace korvane::platform {
namespace {

// The size the SVG gives itself, in pixels at 96 per inch: its width and height, else its viewBox.
bool intrinsicSize(RsvgHandle* handle, double& width, double& height) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) return true;
    // A width in percent, for one, has no pixel value by itself. The viewBox then counts as
    // pixels: "0 0 400 300" gives 400 by 300.
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
    if (!hasViewBox) return false;
    width = viewBox.width;
    height = viewBox.height;
    return true;
}

cairo_status_t appendBytes(void* out, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Frees the GError, so the caller must not use its pointer afterwards; null gives "unknown
// reason".
Error withCause(const char* message, GError* error) {
    Error failure(message, {error ? error->message : "unknown reason"});
    g_clear_error(&error);
    return failure;
}

Result<std::string> draw(RsvgHandle* handle, double scale) {
    double width = 0, height = 0;
    if (!intrinsicSize(handle, width, height)) return Error("The image has no size");
    auto size = pngSize(width, height, scale);
    if (!size) return size.error();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.value().width, size.value().height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return Error("There is not enough memory to draw the image");
    }
    cairo_t* cr = cairo_create(surface);
    // librsvg fits the picture into this box, which applies the scale: 400 by 300 at scale 2 fills
    // 800 by 600.
    const RsvgRectangle viewport{0, 0, width * scale, height * scale};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    // Starts as a success with an empty string, which appendBytes fills piece by piece; an Error
    // assigned later drops any partial output.
    Result<std::string> png = std::string();
    if (!drawn) {
        png = withCause("The image cannot be drawn", error);
    } else if (cairo_surface_write_to_png_stream(surface, appendBytes, &png.value()) != CAIRO_STATUS_SUCCESS) {
        png = Error("The image cannot be written as PNG");
    }
    cairo_surface_destroy(surface);
    return png;
}

class RsvgRenderer final : public ImageRenderer {
public:
    Result<std::string> renderPng(std::string_view svg, double scale) override {
        // Borrows the text without a copy, which is enough because the parse below is synchronous.
        GInputStream* stream = g_memory_input_stream_new_from_data(svg.data(), static_cast<gssize>(svg.size()), nullptr);
        GError* error = nullptr;
        // No base file: librsvg then loads nothing from outside the text, no file and no address.
        RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
        g_object_unref(stream);
        if (!handle) return withCause("The image is no SVG", error);
        // Has to come before draw, which asks for the size: a width of "2in" becomes 192 pixels.
        rsvg_handle_set_dpi(handle, 96);
        auto png = draw(handle, scale);
        g_object_unref(handle);
        return png;
    }
};

}  // namespace

std::shared_ptr<ImageRenderer> svgRenderer() { return std::make_shared<RsvgRenderer>(); }

}  // namespace korvane::platform
