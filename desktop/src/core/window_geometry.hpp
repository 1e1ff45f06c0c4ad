#pragma once

#include <optional>
#include <vector>

#include "json.hpp"

namespace korvane {

// The main window's size when nothing is remembered, and the least it may be made.
inline constexpr int kDefaultWindowWidth = 1440;
inline constexpr int kDefaultWindowHeight = 900;
inline constexpr int kMinWindowWidth = 640;
inline constexpr int kMinWindowHeight = 400;

// The state file's member that remembers the window. The page never sees it (env.js leaves it
// out) and cannot overwrite it (the host replaces whatever the page sends under that name).
inline constexpr const char* kWindowMember = "window";

struct WindowPosition {
    int x = 0;
    int y = 0;
    bool operator==(const WindowPosition&) const = default;
};

// Size and position are the window's normal ones, also while it is maximised, so that it
// returns to them when un-maximised. A desktop that tells no position (Wayland) leaves it out.
struct WindowGeometry {
    int width = kDefaultWindowWidth;
    int height = kDefaultWindowHeight;
    std::optional<WindowPosition> position;
    bool maximized = false;
    bool operator==(const WindowGeometry&) const = default;
};

// The remembered window in a state file's object; nullopt when it is absent (files written before
// the window was remembered) or not a well-formed record.
std::optional<WindowGeometry> windowGeometryFromState(const Json& state);

// {"x", "y", "width", "height", "maximized"}, the position left out when there is none.
Json windowGeometryJson(const WindowGeometry& geometry);

// A monitor's work area (without panels), in the desktop's coordinates.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// How to open the window: the remembered geometry, held to the minimum size and to the monitor
// it will show on, and its position only while enough of the window would land on a monitor to
// be seen and grabbed (a monitor unplugged since must not leave the window out of reach). No
// remembered geometry: the default size where the system puts it. `areas`: the monitors' work
// areas, the primary first; none known keeps the remembered values.
WindowGeometry placeWindow(const std::optional<WindowGeometry>& remembered, const std::vector<ScreenArea>& areas);

}  // namespace korvane
