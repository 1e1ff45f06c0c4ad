/*
 * Checks the file search on small trees built for each test: which names match, how deep it goes,
 * which folders it passes over, and in what order the answers come. Most tests call findFiles with
 * a root, the folder names to skip and an extension; the last goes through dispatch with JSON
 * arguments to show how unusable ones are read. Directory listings have no fixed order, so tests
 * compare sets, sorted lists or parent folders, not the order in which files were written.
 */
#include "core/find_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/dispatch.hpp"
#include "temp_folder.hpp"
#include "test_context.hpp"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// Gives the folders above a file on level `levels`, where the root is level 1: nested(3) is
// "d1/d2/" and nested(1) is empty.
std::string nested(int levels) {
    std::string path;
    for (int i = 1; i < levels; ++i) path += "d" + std::to_string(i) + "/";
    return path;
}

}  // namespace

TEST(FindFiles, AnswersEveryMatchSortedSegmentBySegment) {
    TempFolder tree;
    std::vector<std::string> expected;
    const char* names[] = {"App.MPR", "a/b.mpr", "a-c/x.mpr", "B.mpr", "a/deep/er/z.mpr", "Ä/ö.MPR", "a.mpr"};
    for (const char* name : names) expected.push_back(tree.write(name, ""));
    for (int i = 0; i < 13; ++i) expected.push_back(tree.write("many/f" + std::to_string(i) + ".mpr", ""));
    tree.write("a/notes.txt", "");
    tree.write("a/mpr", "");  // ends with "mpr" but not with ".mpr"

    const auto found = findFiles(tree.path(), {}, ".mpr");
    // Seven names from the list and thirteen in many/; the two other files in a/ must not count.
    ASSERT_EQ(found.size(), 20u);
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()),
              std::set<std::string>(expected.begin(), expected.end()));
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end(), comparePathSegments));
    // The position of a name in the answer. An absent name would give the size of the list, but
    // the set comparison above has shown that each is there.
    const auto at = [&](const char* name) {
        return std::find(found.begin(), found.end(), tree.sub(name)) - found.begin();
    };
    EXPECT_LT(at("App.MPR"), at("B.mpr"));  // upper case before lower case
    EXPECT_LT(at("B.mpr"), at("a.mpr"));
    EXPECT_LT(at("a/b.mpr"), at("a-c/x.mpr"));  // the segment "a" before "a-c", though "/" sorts after "-"
    EXPECT_LT(at("a/deep/er/z.mpr"), at("a-c/x.mpr"));
    EXPECT_LT(at("many/f9.mpr"), at("Ä/ö.MPR"));  // by code value

    // The extension and the names are lower-cased with the full Unicode rules.
    const std::string unicode = tree.write("Straße.ÄPR", "");
    // Both sides must be lower-cased: the file has "Ä" where the argument has "ä", and the
    // argument has a capital "P" of its own.
    EXPECT_EQ(findFiles(tree.path(), {}, ".äPr"), std::vector<std::string>{unicode});
    // The 20 matches, the two files in a/ that did not match and the one just added.
    EXPECT_EQ(findFiles(tree.path(), {}, "").size(), 23u) << "an empty extension matches every file";
}

// The tree holds 610 matches, so the answer ends after the 10 in the root, the 300 of one folder
// and 190 of the other. Sorted, one/ would come before top0.mpr; the root's files coming first
// shows that a list cut at the limit keeps the order of the walk.
TEST(FindFiles, StopsAtTheLimitInTheOrderFound) {
    TempFolder tree;
    for (int i = 0; i < 10; ++i) tree.write("top" + std::to_string(i) + ".mpr", "");
    for (int i = 0; i < 300; ++i) tree.write("one/f" + std::to_string(i) + ".mpr", "");
    for (int i = 0; i < 300; ++i) tree.write("two/f" + std::to_string(i) + ".mpr", "");

    const auto found = findFiles(tree.path(), {}, ".mpr");
    ASSERT_EQ(found.size(), 500u);
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), 500u);
    // Depth first: the root is listed whole before any folder, then one folder whole.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(fs::path(found[i]).parent_path(), fs::path(tree.path())) << found[i];
    // Which of the two folders is entered first depends on the directory listing, so it is read
    // from the answer and not assumed.
    const auto firstFolder = fs::path(found[10]).parent_path();
    for (int i = 10; i < 310; ++i) ASSERT_EQ(fs::path(found[i]).parent_path(), firstFolder) << found[i];
    EXPECT_NE(fs::path(found[310]).parent_path(), firstFolder);
}

TEST(FindFiles, EntersEightLevelsOfFolders) {
    TempFolder tree;
    // Eight folders lie above this file and nine above the next, so the pair marks the limit from
    // both sides.
    const std::string nine = tree.write(nested(9) + "nine.mpr", "");
    tree.write(nested(10) + "ten.mpr", "");
    EXPECT_EQ(findFiles(tree.path(), {}, ".mpr"), std::vector<std::string>{nine});
}

TEST(FindFiles, SkipsNamedFoldersIgnoringAsciiCase) {
    TempFolder tree;
    tree.write("Node_Modules/pkg/App.mpr", "");
    const std::string kept = tree.write("src/App.mpr", "");
    EXPECT_EQ(findFiles(tree.path(), {"node_modules"}, ".mpr"), std::vector<std::string>{kept});
    // Only folders are skipped, and only by their whole name.
    tree.write("node_modules.mpr", "");
    // The two are src/App.mpr and the new file, whose name merely begins with a skipped one. The
    // copy in Node_Modules stays hidden.
    EXPECT_EQ(findFiles(tree.path(), {"node_modules", "node"}, ".mpr").size(), 2u);
}

TEST(FindFiles, MatchesLinksByNameAndNeverFollowsThem) {
    TempFolder tree;
    tree.write("target/inside.mpr", "");
    tree.write("project/real.mpr", "");
    // This link leads to a folder but is listed for its own name. Had either folder link been
    // followed, inside.mpr would appear below it.
    fs::create_directory_symlink(tree.sub("target"), tree.sub("project/linked.mpr"));
    fs::create_directory_symlink(tree.sub("target"), tree.sub("project/folder-link"));
    // The target does not exist, so a search that looked at the target would lose this entry.
    fs::create_symlink(tree.sub("nowhere"), tree.sub("project/broken.mpr"));
    EXPECT_EQ(findFiles(tree.sub("project"), {}, ".mpr"),
              (std::vector<std::string>{tree.sub("project/broken.mpr"), tree.sub("project/linked.mpr"),
                                        tree.sub("project/real.mpr")}));
}

TEST(FindFiles, AnswersNothingForARootThatIsNoFolder) {
    TempFolder tree;
    // The root's own name has the extension, yet a file given as root is not a match for itself.
    EXPECT_TRUE(findFiles(tree.write("file.mpr", ""), {}, ".mpr").empty());
    EXPECT_TRUE(findFiles(tree.sub("missing"), {}, ".mpr").empty());
}

TEST(FindFiles, ReadsItsArgumentsByTheRules) {
    TempFolder tree;
    const std::string kept = tree.write("src/App.mpr", "");
    tree.write("skipped/App.mpr", "");
    auto context = makeContext(tree.sub("storage"), std::make_shared<ScriptLog>());
    const auto run = [&](const Json& args) { return dispatch(*context, "findFiles", args); };

    // The skipped name is given in capitals, so case is ignored for names that come through
    // dispatch as well.
    EXPECT_EQ(run({{"root", tree.path()}, {"skip", Json::array({"SKIPPED"})}, {"extension", ".mpr"}}).value(),
              Json::array({kept}));
    // `skip` that is not a list of texts is no list at all.
    EXPECT_EQ(run({{"root", tree.path()}, {"skip", Json::array({"skipped", 1})}, {"extension", ".mpr"}})
                  .value()
                  .size(),
              2u);
    // A bare text is not taken as a list of one. The call still succeeds, but nothing is skipped
    // and both files are found.
    EXPECT_EQ(run({{"root", tree.path()}, {"skip", "skipped"}, {"extension", ".mpr"}}).value().size(), 2u);
}
