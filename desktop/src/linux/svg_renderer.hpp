#pragma once

#include <memory>

#include "core/host_services.hpp"

namespace korvane::platform {

// SVG drawn into PNG with librsvg and cairo. Needs no display, and is safe from any thread: each
// drawing has objects of its own.
std::shared_ptr<ImageRenderer> svgRenderer();

}  // namespace korvane::platform
