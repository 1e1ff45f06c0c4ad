/*
 * Checks openFileInside against a folder whose links lead both out and back in. The fixture builds
 * that folder afresh for each test, and the tests then ask for paths in it and compare the
 * verdict, the bytes, the resolved path and the error code. Both the folder and the path asked for
 * are judged by where they really lie, so a link is neither refused nor accepted for its own
 * position.
 */
#include "core/file_inside.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "temp_folder.hpp"

using namespace korvane;
namespace fs = std::filesystem;
using Verdict = FileInside::Verdict;

namespace {

// A data folder with a file of its own, and links in it that lead out and that stay inside.
class LinksInTheDataFolder : public ::testing::Test {
protected:
    // Stays the first member: the initialisers below call it, and members are initialised in the
    // order they are declared.
    TempFolder temp;
    std::string storage = temp.sub("Korvane Companion");
    std::string secret = temp.write("outside/secret.txt", "secret");
    std::string own = temp.write("Korvane Companion/exports/notes.txt", "notes");

    void SetUp() override {
        fs::create_symlink(secret, storage + "/leak.txt");
        fs::create_directory_symlink(temp.sub("outside"), storage + "/leaks");
        fs::create_symlink(own, storage + "/notes-link.txt");
        // A relative target is resolved from the folder that holds the link, so this leads to
        // exports/notes.txt in the data folder whatever the working folder is.
        fs::create_symlink("exports/notes.txt", storage + "/relative-link.txt");
        fs::create_symlink("/etc/passwd", storage + "/passwd");
        fs::create_symlink("/dev/zero", storage + "/zeros");
        ASSERT_EQ(::mkfifo((storage + "/pipe").c_str(), 0600), 0);
    }
};

}  // namespace

TEST_F(LinksInTheDataFolder, OpensOnlyRegularFilesThatStayInsideOnceLinksAreResolved) {
    struct Case {
        std::string path;
        Verdict verdict;
        std::string bytes;
    };
    // The rows also fix which verdict wins. The link to /dev/zero leads outside yet answers
    // NotAFile, and a missing name behind the outside link answers Unopenable, so Outside is left
    // for regular files that exist. The last path is built from 21 bytes, 18 of name, a NUL and
    // "/x": cut at the NUL it would name notes.txt and be opened.
    const Case cases[] = {
        {own, Verdict::Opened, "notes"},
        {storage + "/notes-link.txt", Verdict::Opened, "notes"},
        {storage + "/relative-link.txt", Verdict::Opened, "notes"},
        {storage + "/leak.txt", Verdict::Outside, ""},
        {storage + "/leaks/secret.txt", Verdict::Outside, ""},
        {storage + "/passwd", Verdict::Outside, ""},
        {storage + "/zeros", Verdict::NotAFile, ""},  // never read: it would not end
        {storage + "/pipe", Verdict::NotAFile, ""},   // never opened: that would wait for a writer
        {storage + "/exports", Verdict::NotAFile, ""},
        {storage, Verdict::NotAFile, ""},
        {storage + "/missing.txt", Verdict::Unopenable, ""},
        {storage + "/leaks/missing.txt", Verdict::Unopenable, ""},
        {storage + std::string("/exports/notes.txt\0/x", 21), Verdict::Unopenable, ""},
    };
    for (const auto& c : cases) {
        const FileInside file = openFileInside(storage, c.path, /*readContent=*/true);
        EXPECT_EQ(file.verdict, c.verdict) << c.path;
        EXPECT_EQ(file.bytes, c.bytes) << c.path;
    }
    EXPECT_EQ(openFileInside(storage, storage + "/missing.txt", false).error, ENOENT);
    // The resolved path names the link's target, not the link that was asked for.
    EXPECT_EQ(openFileInside(storage, storage + "/notes-link.txt", false).resolvedPath, own);
    EXPECT_EQ(openFileInside(storage, own, false).bytes, "") << "read only when asked";
}

TEST_F(LinksInTheDataFolder, ADataFolderReachedThroughALinkStillHoldsItsFiles) {
    // ~/.config is often a link into a folder of dotfiles.
    fs::create_directory_symlink(temp.path(), temp.sub("config-link"));
    const std::string linked = temp.sub("config-link/Korvane Companion");
    const FileInside file = openFileInside(linked, linked + "/exports/notes.txt", true);
    EXPECT_EQ(file.verdict, Verdict::Opened);
    // The path comes back without config-link in it, so comparing it with the unresolved `linked`
    // would wrongly put the file outside.
    EXPECT_EQ(file.resolvedPath, own);
    EXPECT_EQ(file.bytes, "notes");
    EXPECT_EQ(openFileInside(linked, linked + "/leak.txt", true).verdict, Verdict::Outside);
    // The file itself exists and is readable here, so the verdict can come only from the missing
    // folder.
    EXPECT_EQ(openFileInside(temp.sub("gone"), own, true).verdict, Verdict::Outside)
        << "a data folder that does not exist holds nothing";
}
