/*
 * Checks how the folder to open is worked out from a start argument or from the saved state. Both
 * functions are given kDirectories, a fixed set of paths, instead of asking the file system, so
 * the results do not depend on the machine.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/startup_folder.hpp"

using namespace korvane;

namespace {
// Compares exact texts, so a path is found only in its plain form, without a trailing slash or
// "..".
const IsDirectory kDirectories = [](const std::string& path) {
    static const std::set<std::string> dirs{"/projects/Shop", "/work/here", "/work/here/rel", "/projects/Link"};
    return dirs.count(path) > 0;
};
}  // namespace

TEST(FolderFromArgument, TakesFoldersAndProjectFiles) {
    struct Case {
        const char* argument;
        std::optional<std::string> folder;
    };
    // Relative arguments start from /work/here: "../here/rel/App.mpr" becomes
    // /work/here/rel/App.mpr, whose parent is the answer.
    const Case cases[] = {
        {"/projects/Shop", "/projects/Shop"},
        {"/projects/Shop/", "/projects/Shop"},
        {"/projects/Shop/App.mpr", "/projects/Shop"},
        {"/projects/Gone/App.MPR", "/projects/Gone"},  // need not exist
        {"/projects/Shop/App.Mpr", "/projects/Shop"},
        {"/projects/Shop/notes.txt", std::nullopt},
        {"/projects/Shop/.mpr", std::nullopt},  // a hidden name, not an extension
        {"/projects/Shop/App.mpr.bak", std::nullopt},
        {"/nowhere", std::nullopt},
        {"", std::nullopt},
        {"rel", "/work/here/rel"},
        {".", "/work/here"},
        {"App.mpr", "/work/here"},
        {"../here/rel/App.mpr", "/work/here/rel"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folderFromArgument(c.argument, "/work/here", kDirectories), c.folder) << c.argument;
    }
}

TEST(FolderFromState, NeedsATextNamingAnExistingFolder) {
    EXPECT_EQ(folderFromState(Json::parse(R"({"folder":"/projects/Shop"})"), kDirectories), "/projects/Shop");
    EXPECT_EQ(folderFromState(Json::parse(R"({"folder":"/projects/Deleted"})"), kDirectories), std::nullopt);
    EXPECT_EQ(folderFromState(Json::parse(R"({"folder":42})"), kDirectories), std::nullopt);
    // A state that is not an object gives no folder, just like one without the member.
    EXPECT_EQ(folderFromState(Json::parse(R"([1])"), kDirectories), std::nullopt);
    EXPECT_EQ(folderFromState(Json::object(), kDirectories), std::nullopt);
}
