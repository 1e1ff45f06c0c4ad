// saveFile and the clipboard's image form: the argument rules, what the chooser is asked, the
// write to exactly the chosen path in the format its name asks for, cancel, and the durable write
// of a file in a folder of the user's.
#include "core/image_export.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/dispatch.hpp"
#include "core/durable_file.hpp"
#include "core/file_io.hpp"
#include "temp_folder.hpp"
#include "test_context.hpp"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// Keeps a copy of every chooser it is shown and answers with `choice`, which is empty until a test
// sets it and then means a cancelled dialog.
struct ChoosingDesktop : DesktopServices {
    std::vector<SaveChooser> asked;
    std::optional<SaveChoice> choice;
    std::vector<std::string> images;
    Status writeClipboard(const std::string&) override { return success(); }
    Status writeClipboardImage(const std::string& png) override {
        images.push_back(png);
        return success();
    }
    std::optional<std::string> chooseFolder(const std::string&, const std::optional<std::string>&) override {
        return std::nullopt;
    }
    std::optional<SaveChoice> chooseSaveFile(const SaveChooser& chooser) override {
        asked.push_back(chooser);
        return choice;
    }
    Status openAddress(const std::string&) override { return success(); }
    Status openFile(const std::string&) override { return success(); }
};

struct FakeRenderer : ImageRenderer {
    std::optional<Error> failure;
    Result<std::string> renderPng(std::string_view svg, double scale) override {
        if (failure) return *failure;
        return "png@" + std::to_string(scale) + ":" + std::string(svg);
    }
};

const std::string kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2"/>)";

class SaveFile : public ::testing::Test {
protected:
    TempFolder root;
    std::shared_ptr<ChoosingDesktop> desktop = std::make_shared<ChoosingDesktop>();
    std::shared_ptr<FakeRenderer> renderer = std::make_shared<FakeRenderer>();
    // The desktop and renderer are passed on as shared pointers, so they must be declared above
    // this member; tests change them later and the context sees the change.
    std::shared_ptr<HostContext> context = makeContext(root.sub("Korvane Companion"), std::make_shared<ScriptLog>(),
                                                       "/projects/Shop", {nullptr, nullptr, desktop, renderer});

    Result<Json> save(const Json& args) { return dispatch(*context, "saveFile", args); }
    // `type` is an index into the chooser's types, 0 for svg and 1 for png; without it the dialog
    // has reported no filter.
    void choose(const std::string& path, std::optional<size_t> type = std::nullopt) {
        desktop->choice = SaveChoice{path, type};
    }
    // What the folder holds, names only: a temporary file left behind would show here.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(root.path())) found.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared.
        std::sort(found.begin(), found.end());
        return found;
    }
};

}  // namespace

TEST_F(SaveFile, ChecksItsMembersInOrderBeforeAskingAnything) {
    // The name is checked before the svg, and a name of the wrong type counts as missing.
    // Arguments that are an array have no members at all, so they fail at the first check with the
    // same text.
    EXPECT_EQ(save({{"svg", kSvg}}).error().text(), "name is missing");
    EXPECT_EQ(save({{"name", 3}, {"svg", kSvg}}).error().text(), "name is missing");
    EXPECT_EQ(save({{"name", "a.svg"}}).error().text(), "svg is missing");
    EXPECT_EQ(save(Json::array({"a.svg", kSvg})).error().text(), "name is missing");
    EXPECT_TRUE(desktop->asked.empty());
}

TEST_F(SaveFile, AsksTheChooserWithTheSuggestedNameAndTheOpenFolder) {
    // The answers are ignored here: with no choice set each save is cancelled, and just the
    // questions put to the chooser matter.
    save({{"name", "Order Desk.svg"}, {"svg", kSvg}});
    save({{"name", "../up/Flow\x01 · Order Desk.PNG"}, {"svg", kSvg}});
    context->setFolder(std::nullopt);
    save({{"name", ""}, {"svg", kSvg}});
    // Stops the test if a question is missing, since the lines below index into the list.
    ASSERT_EQ(desktop->asked.size(), 3u);
    const SaveChooser& first = desktop->asked[0];
    EXPECT_EQ(first.title, "Export Diagram");
    EXPECT_EQ(first.suggestedName, "Order Desk.svg");
    EXPECT_EQ(first.startFolder, "/projects/Shop");
    ASSERT_EQ(first.types.size(), 2u);
    EXPECT_EQ(first.types[0].extension, "svg");
    EXPECT_EQ(first.types[1].extension, "png");
    EXPECT_EQ(first.initialType, 0u);
    // Only a name is suggested, never a folder; the PNG filter comes first for a PNG name.
    EXPECT_EQ(desktop->asked[1].suggestedName, "Flow · Order Desk.PNG");
    EXPECT_EQ(desktop->asked[1].initialType, 1u);
    // An empty name falls back to a default one, and with no folder open the dialog starts in the
    // home folder.
    EXPECT_EQ(desktop->asked[2].suggestedName, "Diagram.svg");
    EXPECT_EQ(desktop->asked[2].startFolder, "/home/user");
}

TEST_F(SaveFile, CancelAnswersNullAndWritesNothing) {
    EXPECT_EQ(save({{"name", "Order Desk.svg"}, {"svg", kSvg}}).value(), Json(nullptr));
    EXPECT_TRUE(names().empty());
}

TEST_F(SaveFile, WritesExactlyTheChosenPathInTheFormatItsNameAsks) {
    // `type` is the filter the dialog reports and `png` the format expected in the file.
    struct Case {
        std::string name;
        std::optional<size_t> type;
        bool png;
    };
    // A known extension decides, in any case of letters: "c.PNG" is a PNG despite filter 0, and
    // "d.SvG" an SVG despite filter 1. Without a known extension the filter decides, so "e" with 1
    // is a PNG and "f.txt" with 0 an SVG. With neither, as for "g", the result is an SVG.
    const Case cases[] = {
        {"a.svg", std::nullopt, false}, {"b.png", std::nullopt, true}, {"c.PNG", 0, true},  // the name wins
        {"d.SvG", 1, false},            {"e", 1, true},                {"f.txt", 0, false},
        {"g", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const std::string path = root.sub(c.name);
        choose(path, c.type);
        // The suggestion says nothing about where the file goes.
        EXPECT_EQ(save({{"name", "/etc/passwd"}, {"svg", kSvg}, {"scale", 3}}).value(), Json(path)) << c.name;
        // An SVG is written byte for byte as it came, and the scale affects the PNG alone.
        EXPECT_EQ(readWholeFile(path), c.png ? "png@3.000000:" + kSvg : kSvg) << c.name;
    }
    // No extension is added to the chosen name: "e" and "g" stay as they are.
    EXPECT_EQ(names(), (std::vector<std::string>{"a.svg", "b.png", "c.PNG", "d.SvG", "e", "f.txt", "g"}));
}

TEST_F(SaveFile, ReplacesAnExistingFileKeepingItsPermissions) {
    // The old content is longer than the new, so a write over it without cutting the file would
    // leave a tail that the comparison finds.
    const std::string path = root.write("kept.svg", "old content that is longer than the new one");
    // Mode 0640 is unlike the usual 0644 of a new file and the 0600 of a typical temporary one, so
    // it can hardly come out right by chance.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    choose(path);
    ASSERT_TRUE(save({{"name", "x.svg"}, {"svg", kSvg}}));
    EXPECT_EQ(readWholeFile(path), kSvg);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names(), std::vector<std::string>{"kept.svg"});
}

TEST_F(SaveFile, ReplacesALinkItselfNotTheFileItPointsTo) {
    const std::string other = root.write("elsewhere.txt", "not to be touched");
    const std::string path = root.sub("link.svg");
    fs::create_symlink(other, path);
    choose(path);
    ASSERT_TRUE(save({{"name", "x.svg"}, {"svg", kSvg}}));
    // The path is now a regular file. Writing through the link would have kept it and overwritten
    // the other file.
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(readWholeFile(path), kSvg);
    EXPECT_EQ(readWholeFile(other), "not to be touched");
}

TEST_F(SaveFile, FailuresAreSentencesAndLeaveNothingBehind) {
    // A missing folder is not created; the error names the full path and then gives the system's
    // reason.
    choose(root.sub("missing/a.svg"));
    EXPECT_EQ(save({{"name", "a.svg"}, {"svg", kSvg}}).error().text(),
              "Cannot write " + root.sub("missing/a.svg") + ": No such file or directory (os error 2)");
    const std::string old = root.write("old.png", "old");
    choose(old);
    renderer->failure = Error("The PNG would be 40000 × 2 pixels, more than 16384 on a side or 64 million in all; export it as SVG");
    // Drawing comes before the file is touched, so a failure there keeps the old content and
    // leaves no temporary file.
    EXPECT_EQ(save({{"name", "a.png"}, {"svg", kSvg}}).error().text(), renderer->failure->text());
    EXPECT_EQ(readWholeFile(old), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"old.png"});
}

TEST_F(SaveFile, TheClipboardTakesAnImageDrawnFromTheSvg) {
    EXPECT_EQ(dispatch(*context, "clipboard", {{"svg", kSvg}, {"scale", 2}}).value(), Json(nullptr));
    // A scale out of range, or not a number, is the default of 2.
    EXPECT_TRUE(dispatch(*context, "clipboard", {{"svg", kSvg}, {"scale", 100}, {"text", "ignored"}}));
    // The second request also carried a text, but the svg takes precedence: both requests arrive
    // as images.
    EXPECT_EQ(desktop->images, (std::vector<std::string>{"png@2.000000:" + kSvg, "png@2.000000:" + kSvg}));
    renderer->failure = Error("The image is no SVG", {"Error domain 1 code 4 on line 1"});
    // An error's text is its message, then a colon and its detail. Nothing is put on the clipboard
    // after a failed drawing, so the count below stays at two.
    EXPECT_EQ(dispatch(*context, "clipboard", {{"svg", "<"}}).error().text(),
              "The image is no SVG: Error domain 1 code 4 on line 1");
    EXPECT_EQ(desktop->images.size(), 2u);
}

TEST(PngSize, RoundsUpAndRefusesWhatIsTooLarge) {
    // Each side is scaled and then rounded up: 100.2 × 2 = 200.4 becomes 201, while 50 × 2 is
    // exactly 100. Even 0.1 gives one whole pixel.
    EXPECT_EQ(pngSize(100.2, 50, 2).value().width, 201);
    EXPECT_EQ(pngSize(100.2, 50, 2).value().height, 100);
    EXPECT_EQ(pngSize(0.1, 0.1, 1).value().width, 1);
    EXPECT_TRUE(pngSize(8192, 2048, 2));  // 16384 × 4096: 64 million, just inside
    // 2048.5 × 2 = 4097 rows, one more than the limit allows at a width of 16384. A million here
    // is 1024 × 1024, as 16384 × 4096 = 67108864 still passes.
    EXPECT_FALSE(pngSize(8192, 2048.5, 2));
    // 16385 × 20 is a small area, so it is the side limit alone that refuses this one.
    EXPECT_EQ(pngSize(8192.5, 10, 2).error().text(),
              "The PNG would be 16385 × 20 pixels, more than 16384 on a side or 64 million in all; export it as SVG");
    // Both sides are below 16384, so it is the area limit alone that refuses this one.
    EXPECT_FALSE(pngSize(12000, 12000, 1));  // 144 million pixels
    EXPECT_EQ(pngSize(0, 10, 2).error().text(), "The image has no size");
}

TEST(DurableFile, WritesANewFileAndLeavesNoTemporaryBeside) {
    TempFolder root;
    // The longest name a file can have: the temporary one beside it must still fit.
    const std::string path = root.sub(std::string(251, 'n') + ".svg");
    // The first write creates the file and the second replaces it, so both ways are tried with the
    // 255-byte name, to which a temporary name couldn't add even one suffix.
    ASSERT_TRUE(writeFileDurably(path, "one"));
    ASSERT_TRUE(writeFileDurably(path, "two"));
    EXPECT_EQ(readWholeFile(path), "two");
    // A default-constructed iterator is the end, so the distance is the number of entries in the
    // folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 1);
    // The bare system error comes back here; saveFile puts "Cannot write" and the path in front of
    // it.
    EXPECT_EQ(writeFileDurably(root.sub("missing/b"), "x").error().text(), "No such file or directory (os error 2)");
    root.write("plain", "");
    EXPECT_EQ(writeFileDurably(root.sub("plain/b"), "x").error().text(), "Not a directory (os error 20)");
}
