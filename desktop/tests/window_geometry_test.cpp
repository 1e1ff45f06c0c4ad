/*
 * Checks three steps in the life of a remembered window: reading it from a JSON state, writing it
 * back as JSON, and fitting it to a set of monitors. The reading and placing tests walk tables of
 * cases, and a failing row prints its input or description. A round trip ties writing to reading,
 * so the two cannot drift apart. Monitors are given as plain rectangles, so no real screen is
 * involved.
 */
#include "core/window_geometry.hpp"

#include <gtest/gtest.h>

using namespace korvane;

namespace {

WindowGeometry at(int x, int y, int width, int height, bool maximized = false) {
    return WindowGeometry{width, height, WindowPosition{x, y}, maximized};
}

}  // namespace

TEST(WindowGeometryFromState, ReadsTheRecordAndRefusesWhatIsNoWindow) {
    struct Case {
        const char* state;
        std::optional<WindowGeometry> expected;
    };
    // The size decides whether there is a window at all, while a bad position only loses the
    // position. The number 99999999999 shows the difference, as it exceeds a 32-bit int: as a
    // width it refuses the whole record, as x it leaves 1000 by 700 with no position and the valid
    // y dropped too.
    const Case cases[] = {
        {R"({"window":{"x":-1280,"y":24,"width":1000,"height":700,"maximized":true}})", at(-1280, 24, 1000, 700, true)},
        {R"({"window":{"width":1000,"height":700}})", WindowGeometry{1000, 700, std::nullopt, false}},
        // A position needs both of its numbers; a maximised flag that is no boolean is false.
        {R"({"window":{"x":5,"width":1000,"height":700,"maximized":"yes"}})", WindowGeometry{1000, 700, std::nullopt, false}},
        // Files written before the window was remembered.
        {R"({"global":{},"folder":"/p"})", std::nullopt},
        {R"({"window":null})", std::nullopt},
        {R"({"window":[1000,700]})", std::nullopt},
        {R"({"window":{"width":1000}})", std::nullopt},
        {R"({"window":{"width":1000.5,"height":700}})", std::nullopt},
        {R"({"window":{"width":"1000","height":700}})", std::nullopt},
        {R"({"window":{"width":0,"height":700}})", std::nullopt},
        {R"({"window":{"width":99999999999,"height":700}})", std::nullopt},
        {R"({"window":{"x":99999999999,"y":0,"width":1000,"height":700}})", WindowGeometry{1000, 700, std::nullopt, false}},
        {R"([])", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(windowGeometryFromState(Json::parse(c.state)), c.expected) << c.state;
}

TEST(WindowGeometryJson, WritesTheMembersInOrderAndReadsBack) {
    EXPECT_EQ(writeJson(windowGeometryJson(at(10, -20, 1000, 700, true))),
              R"({"x":10,"y":-20,"width":1000,"height":700,"maximized":true})");
    // Without a position, x and y are left out of the text altogether instead of being written as
    // null.
    const WindowGeometry unplaced{800, 600, std::nullopt, false};
    EXPECT_EQ(writeJson(windowGeometryJson(unplaced)), R"({"width":800,"height":600,"maximized":false})");
    for (const auto& geometry : {at(10, -20, 1000, 700, true), unplaced}) {
        // The reader expects the whole state, so the written record is first wrapped under its
        // member name.
        EXPECT_EQ(windowGeometryFromState(Json{{kWindowMember, windowGeometryJson(geometry)}}), geometry);
    }
}

TEST(PlaceWindow, KeepsWhatFitsAndBringsBackWhatWouldBeOutOfReach) {
    const std::vector<ScreenArea> laptop = {{0, 0, 1920, 1080}};
    // The primary monitor first; a second one to its left.
    const std::vector<ScreenArea> two = {{0, 0, 1920, 1080}, {-1280, 0, 1280, 1024}};
    struct Case {
        const char* what;
        std::optional<WindowGeometry> remembered;
        std::vector<ScreenArea> areas;
        WindowGeometry expected;
    };
    // Worked from the rows: at x 1900 only 20 of 1920 pixels would show, so the window moves to
    // 1820 and 100 show; at y 1070 it moves up to 1030, which leaves 50 of 1080. A window at x
    // -1200 and 1000 wide ends at -200, wholly outside the laptop screen, so it keeps its size but
    // loses its position.
    const Case cases[] = {
        {"nothing remembered: the default size where the system puts it", std::nullopt, laptop, WindowGeometry{}},
        {"on the monitor", at(100, 80, 1000, 700), laptop, at(100, 80, 1000, 700)},
        {"maximised keeps its normal size and place", at(100, 80, 1000, 700, true), laptop, at(100, 80, 1000, 700, true)},
        {"on the second monitor", at(-1200, 50, 1000, 700), two, at(-1200, 50, 1000, 700)},
        {"that monitor is gone", at(-1200, 50, 1000, 700), laptop, WindowGeometry{1000, 700, std::nullopt, false}},
        {"below the minimum", at(100, 80, 300, 200), laptop, at(100, 80, kMinWindowWidth, kMinWindowHeight)},
        {"larger than its monitor", at(0, 0, 2560, 1440), laptop, at(0, 0, 1920, 1080)},
        {"title bar above the top", at(300, -40, 1000, 700), laptop, at(300, 0, 1000, 700)},
        {"nearly off the right", at(1900, 100, 1000, 700), laptop, at(1820, 100, 1000, 700)},
        {"nearly off the bottom", at(100, 1070, 1000, 700), laptop, at(100, 1030, 1000, 700)},
        {"no position known (Wayland)", WindowGeometry{1000, 700, std::nullopt, true}, laptop,
         WindowGeometry{1000, 700, std::nullopt, true}},
        {"no monitor known", at(5000, 5000, 300, 700), {}, at(5000, 5000, kMinWindowWidth, 700)},
    };
    for (const auto& c : cases) EXPECT_EQ(placeWindow(c.remembered, c.areas), c.expected) << c.what;
}

TEST(PlaceWindow, NeverGoesBelowTheMinimumOnASmallMonitor) {
    // Fitting 1440 by 900 to this monitor would give 600 by 380, so the minimum has to win over
    // the monitor's size here.
    const auto placed = placeWindow(at(0, 0, 1440, 900), {{0, 0, 600, 380}});
    EXPECT_EQ(placed.width, kMinWindowWidth);
    EXPECT_EQ(placed.height, kMinWindowHeight);
    // Stops the test before the next line would dereference an empty optional.
    ASSERT_TRUE(placed.position);
    EXPECT_EQ(*placed.position, (WindowPosition{0, 0}));
}
