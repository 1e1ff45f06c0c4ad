/*
 * Pins down how paths are compared and split purely as texts, segment by segment. In the second
 * test nullopt means that the path has no such part, while an empty text is a real answer.
 */
#include <gtest/gtest.h>

#include "core/paths.hpp"

using namespace korvane;

TEST(IsInside, DecidesOnLexicalSegments) {
    struct Case {
        const char* base;
        const char* path;
        bool inside;
    };
    // The base counts as inside itself. "./x/../a.png" folds to a.png below the base, while
    // "../secret" folds to a neighbour of it. "Korvane Companion Other" begins with the base's
    // characters but is another segment, so a plain prefix comparison would wrongly accept it.
    const Case cases[] = {
        {"/home/u/.config/Korvane Companion", "/home/u/.config/Korvane Companion/a.png", true},
        {"/home/u/.config/Korvane Companion", "/home/u/.config/Korvane Companion", true},
        {"/home/u/.config/Korvane Companion", "/home/u/.config/Korvane Companion/", true},
        {"/home/u/.config/Korvane Companion", "/home/u/.config/Korvane Companion/./x/../a.png", true},
        {"/home/u/.config/Korvane Companion", "/home/u/.config/Korvane Companion/../secret", false},
        {"/home/u/.config/Korvane Companion", "/home/u/.config/Korvane Companion Other/a", false},
        {"/home/u/.config/Korvane Companion", "/home/u/.config/korvane companion/a.png", false},  // exact case
        {"/home/u/.config/Korvane Companion", "home/u/.config/Korvane Companion/a", false},       // relative
        {"/home/u/.config/Korvane Companion", "/../home/u/.config/Korvane Companion/a", true},    // ".." at root
        {"/home/u/.config/Korvane Companion", "//home//u/.config/Korvane Companion/a", true},
        {"/data", "/data/a\\..\\..\\etc", true},  // a backslash is part of a name here
        {"", "/anything", false},
        {"/", "/etc/passwd", true},
    };
    for (const auto& c : cases) EXPECT_EQ(isInside(c.base, c.path), c.inside) << c.base << " | " << c.path;
}

TEST(FileNames, FollowTheLastSegment) {
    EXPECT_EQ(fileNameOf("/a/b/App.mpr"), "App.mpr");
    EXPECT_EQ(fileNameOf("/a/b/"), "b");
    // The root has no last segment, and a last segment of ".." names no file.
    EXPECT_EQ(fileNameOf("/"), std::nullopt);
    EXPECT_EQ(fileNameOf("/a/.."), std::nullopt);

    EXPECT_EQ(extensionOf("/a/App.MPR"), "MPR");
    EXPECT_EQ(extensionOf("/a/x.tar.gz"), "gz");
    EXPECT_EQ(extensionOf("/a/.mpr"), std::nullopt);  // its only "." comes first
    EXPECT_EQ(extensionOf("/a/.."), std::nullopt);
    EXPECT_EQ(extensionOf("/a/noext"), std::nullopt);
    // A dot at the end gives an extension that is present but empty, unlike "noext" above.
    EXPECT_EQ(extensionOf("/a/trailing."), "");
    // Only the last segment is searched, so the dot in the folder a.b does not count.
    EXPECT_EQ(extensionOf("/a.b/noext"), std::nullopt);

    EXPECT_EQ(parentOf("/a/b/App.mpr"), "/a/b");
    EXPECT_EQ(parentOf("/App.mpr"), "/");
    EXPECT_EQ(parentOf("App.mpr"), "");
}
