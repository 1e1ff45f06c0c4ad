/*
 * Turns the window record in the state object into a checked geometry and back, and fits a
 * remembered geometry to the monitors present now. Reading rejects a record without a usable size
 * but tolerates a bad position or maximised flag. Fitting raises the size to the minimum, picks
 * the monitor with the largest shared area, shrinks the size to it and only then moves the
 * position, because the permitted range depends on the final size.
 */
#include "window_geometry.hpp"

#include <algorithm>

namespace korvane {
namespace {

// Larger than any desktop: a number past it is no window that was ever shown.
constexpr int kCoordinateLimit = 1 << 20;

// How much of the window's top must stay on a monitor: enough of its title bar to grab it.
constexpr int kGripWidth = 100;
constexpr int kGripHeight = 50;

std::optional<int> integerMember(const Json& object, const char* name, int low, int high) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    // Compared in 64 bits, so that a number such as 3000000000 is rejected before it is narrowed
    // to int.
    const auto value = it->get<int64_t>();
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

// The length two spans share, 0 when they lie apart or only touch: start 1800 and length 400
// against 0 to 1920 gives 120. The ends are summed in 64 bits, where two ints cannot overflow.
int64_t overlap(int start, int length, int areaStart, int areaLength) {
    const int64_t from = std::max<int64_t>(start, areaStart);
    const int64_t to = std::min<int64_t>(int64_t{start} + length, int64_t{areaStart} + areaLength);
    return std::max<int64_t>(0, to - from);
}

int64_t sharedArea(const WindowPosition& at, int width, int height, const ScreenArea& area) {
    return overlap(at.x, width, area.x, area.width) * overlap(at.y, height, area.y, area.height);
}

}  // namespace

std::optional<WindowGeometry> windowGeometryFromState(const Json& state) {
    if (!state.is_object()) return std::nullopt;
    const auto it = state.find(kWindowMember);
    if (it == state.end() || !it->is_object()) return std::nullopt;
    const Json& window = *it;
    const auto width = integerMember(window, "width", 1, kCoordinateLimit);
    const auto height = integerMember(window, "height", 1, kCoordinateLimit);
    if (!width || !height) return std::nullopt;

    WindowGeometry geometry;
    geometry.width = *width;
    geometry.height = *height;
    const auto x = integerMember(window, "x", -kCoordinateLimit, kCoordinateLimit);
    const auto y = integerMember(window, "y", -kCoordinateLimit, kCoordinateLimit);
    // Half a position is dropped: unless both coordinates pass, the geometry has none, but its
    // size still counts.
    if (x && y) geometry.position = WindowPosition{*x, *y};
    const auto maximized = window.find("maximized");
    geometry.maximized = maximized != window.end() && maximized->is_boolean() && maximized->get<bool>();
    return geometry;
}

Json windowGeometryJson(const WindowGeometry& geometry) {
    Json window = Json::object();
    if (geometry.position) {
        window["x"] = geometry.position->x;
        window["y"] = geometry.position->y;
    }
    window["width"] = geometry.width;
    window["height"] = geometry.height;
    window["maximized"] = geometry.maximized;
    return window;
}

WindowGeometry placeWindow(const std::optional<WindowGeometry>& remembered, const std::vector<ScreenArea>& areas) {
    if (!remembered) return WindowGeometry{};
    WindowGeometry placed = *remembered;
    placed.width = std::max(placed.width, kMinWindowWidth);
    placed.height = std::max(placed.height, kMinWindowHeight);
    if (areas.empty()) return placed;

    // The monitor that holds most of the window, else the primary one.
    const ScreenArea* target = &areas.front();
    if (placed.position) {
        int64_t best = 0;
        for (const auto& area : areas) {
            const int64_t shared = sharedArea(*placed.position, placed.width, placed.height, area);
            // Strictly greater, so equal shares keep the earlier monitor and a window that only
            // touches an edge counts as being on none.
            if (shared > best) {
                best = shared;
                target = &area;
            }
        }
        if (best == 0) placed.position.reset();  // on no monitor there is now
    }
    // The minimum is applied last, so it wins on a monitor smaller than it.
    placed.width = std::max(kMinWindowWidth, std::min(placed.width, target->width));
    placed.height = std::max(kMinWindowHeight, std::min(placed.height, target->height));
    if (placed.position) {
        // Pulled back just far enough that its top can be grabbed.
        auto& at = *placed.position;
        const int64_t right = int64_t{target->x} + target->width;
        const int64_t bottom = int64_t{target->y} + target->height;
        // On a monitor from 0 to 1920, a window 1000 wide may start between -900 and 1820, which
        // leaves 100 of it visible at either side. The width is at least 640 here, so the lower
        // bound stays below the upper one, as std::clamp requires.
        at.x = static_cast<int>(std::clamp<int64_t>(at.x, int64_t{target->x} + kGripWidth - placed.width,
                                                    std::max<int64_t>(target->x, right - kGripWidth)));
        at.y = static_cast<int>(
            std::clamp<int64_t>(at.y, target->y, std::max<int64_t>(target->y, bottom - kGripHeight)));
    }
    return placed;
}

}  // namespace korvane
