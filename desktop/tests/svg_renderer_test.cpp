// The SVG renderer: the PNG's size at a scale, its pixels, the sentences for what cannot be drawn,
// and that nothing outside the text is loaded.
#include "linux/svg_renderer.hpp"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "temp_folder.hpp"

using namespace korvane;

namespace {

// The threads of this process besides the calling one.
size_t otherThreads() {
    size_t count = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error))
        if (task.path().filename() != std::to_string(::gettid())) ++count;
    return count;
}

// librsvg lays texts out with pango, whose font map keeps fontconfig's configuration for the life
// of the process. The leak checker counts what is still held at exit (without FcFini it reports
// part of the parsed configuration as lost), so the tests let both go. Each
// font map matches fonts on a thread of its own, which holds the configuration and its caches
// until it has done the matches asked of it, and on a busy machine may not even have started when
// the map goes. FcFini finds caches still in use and aborts unless that thread has ended, so the
// tests, which start no threads of their own, wait for every other thread to end first.
class FontsReleased : public ::testing::Environment {
public:
    void TearDown() override {
        pango_cairo_font_map_set_default(nullptr);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (otherThreads() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        FcFini();
    }
};
[[maybe_unused]] const ::testing::Environment* const fontsReleased = ::testing::AddGlobalTestEnvironment(new FontsReleased);

struct Pixels {
    int width = 0, height = 0;
    uint32_t at(int x, int y) const { return data[static_cast<size_t>(y * stride / 4 + x)]; }
    std::vector<uint32_t> data;
    int stride = 0;
};

struct Reading {
    const std::string* bytes;
    size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
    auto* reading = static_cast<Reading*>(closure);
    if (reading->at + length > reading->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reading->bytes->data() + reading->at, length);
    reading->at += length;
    return CAIRO_STATUS_SUCCESS;
}

Pixels decode(const std::string& png) {
    Reading reading{&png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &reading);
    Pixels pixels;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        pixels.width = cairo_image_surface_get_width(surface);
        pixels.height = cairo_image_surface_get_height(surface);
        pixels.stride = cairo_image_surface_get_stride(surface);
        const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
        pixels.data.assign(data, data + pixels.stride / 4 * pixels.height);
    }
    cairo_surface_destroy(surface);
    return pixels;
}

constexpr uint32_t kRed = 0xFFFF0000;  // cairo's ARGB32, premultiplied

}  // namespace

TEST(SvgRenderer, DrawsTheWholeImageAtTheScale) {
    const auto renderer = platform::svgRenderer();
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
                            R"(<rect width="40" height="20" fill="#ff0000"/><text x="2" y="15">a &lt;b&gt;</text></svg>)";
    for (const double scale : {1.0, 2.0, 2.5}) {
        const auto png = renderer->renderPng(svg, scale);
        ASSERT_TRUE(png) << png.error().text();
        const Pixels pixels = decode(png.value());
        EXPECT_EQ(pixels.width, static_cast<int>(40 * scale));
        EXPECT_EQ(pixels.height, static_cast<int>(20 * scale));
        EXPECT_EQ(pixels.at(pixels.width - 1, 0), kRed);
    }
}

TEST(SvgRenderer, WhatCannotBeDrawnIsASentence) {
    const auto renderer = platform::svgRenderer();
    const auto notSvg = renderer->renderPng("<svg", 2);
    ASSERT_FALSE(notSvg);
    EXPECT_TRUE(notSvg.error().text().starts_with("The image is no SVG: ")) << notSvg.error().text();
    EXPECT_EQ(renderer->renderPng(R"(<svg xmlns="http://www.w3.org/2000/svg" width="9000" height="10"/>)", 2).error().text(),
              "The PNG would be 18000 × 20 pixels, more than 16384 on a side or 64 million in all; export it as SVG");
    EXPECT_EQ(renderer->renderPng(R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", 2).error().text(), "The image has no size");
}

TEST(SvgRenderer, LoadsNothingFromOutsideTheText) {
    TempFolder root;
    // A red picture on disk, named by an absolute file address: it must stay undrawn.
    cairo_surface_t* red = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(red);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    const std::string picture = root.sub("red.png");
    cairo_surface_write_to_png(red, picture.c_str());
    cairo_surface_destroy(red);
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="4" height="4">)"
                            R"(<image width="4" height="4" href="file://)" + picture + R"(" xlink:href="file://)" + picture + R"("/></svg>)";
    const auto png = platform::svgRenderer()->renderPng(svg, 1);
    ASSERT_TRUE(png) << png.error().text();
    EXPECT_EQ(decode(png.value()).at(1, 1), 0u);
}
