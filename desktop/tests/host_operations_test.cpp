/*
 * Runs host operations by name through dispatch, with a fake desktop and a recording watcher in
 * place of the real services, so that real effects are confined to files in a temporary folder.
 * Arguments go in as Json, and what comes back is a value or an error whose text is compared word
 * for word. The fakes note what reaches them in order, which lets a test show that a request was
 * passed on, or that a refused one caused no call. The pickFolder tests follow one choice through
 * three places: the context's folder, the state file and the watch.
 */
#include "core/host_operations.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/dispatch.hpp"
#include "core/file_io.hpp"
#include "core/state_file.hpp"
#include "temp_folder.hpp"
#include "test_context.hpp"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// Logs every call as a prefix and its arguments in one shared list, so the order across different
// kinds of call is checked too. `outcome` is the answer of the four methods that return a Status,
// while `choice` answers chooseFolder alone; left empty, it stands for a cancelled dialog.
struct FakeDesktop : DesktopServices {
    std::vector<std::string> calls;
    std::optional<std::string> choice;
    Status outcome = success();

    Status writeClipboard(const std::string& text) override {
        calls.push_back("clipboard:" + text);
        return outcome;
    }
    Status writeClipboardImage(const std::string& png) override {
        calls.push_back("image:" + png);
        return outcome;
    }
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::optional<std::string>& start) override {
        // An absent start is logged as "(none)", which keeps it apart from a start that is an
        // empty text.
        calls.push_back("choose:" + title + "|" + start.value_or("(none)"));
        return choice;
    }
    std::optional<SaveChoice> chooseSaveFile(const SaveChooser&) override {
        calls.push_back("save");
        return std::nullopt;
    }
    Status openAddress(const std::string& address) override {
        calls.push_back("address:" + address);
        return outcome;
    }
    Status openFile(const std::string& path) override {
        calls.push_back("file:" + path);
        return outcome;
    }
};

struct RecordingWatcher : FolderWatcher {
    std::vector<std::string> folders;
    // The callback is dropped, so no change is ever reported; an empty `folders` afterwards proves
    // that no watch was asked for.
    Result<std::unique_ptr<Watch>> watch(const std::string& folder, WatchCallback) override {
        folders.push_back(folder);
        return std::make_unique<Watch>();
    }
};

class Operations : public ::testing::Test {
protected:
    TempFolder root;
    std::string storage = root.sub("Korvane Companion");
    std::shared_ptr<FakeDesktop> desktop = std::make_shared<FakeDesktop>();
    std::shared_ptr<RecordingWatcher> watcher = std::make_shared<RecordingWatcher>();
    // Members are initialised in the order they are declared, so storage, desktop and watcher must
    // stay above the context that takes them.
    std::shared_ptr<HostContext> context =
        makeContext(storage, std::make_shared<ScriptLog>(), "/projects/Old", {nullptr, watcher, desktop});

    Result<Json> run(const std::string& op, const Json& args) { return dispatch(*context, op, args); }
};

}  // namespace

TEST_F(Operations, WritesTheClipboard) {
    EXPECT_EQ(run("clipboard", {{"text", "Shop.Order ☃"}}).value(), Json(nullptr));
    // An empty text is a valid value that clears the clipboard, not a missing argument.
    EXPECT_EQ(run("clipboard", {{"text", ""}}).value(), Json(nullptr));
    // From here on the fake refuses. The call is still logged before the refusal is returned,
    // which is why "clipboard:x" ends the list below.
    desktop->outcome = Error(kClipboardRefused);
    EXPECT_EQ(run("clipboard", {{"text", "x"}}).error().text(), kClipboardRefused);
    EXPECT_EQ(desktop->calls,
              (std::vector<std::string>{"clipboard:Shop.Order ☃", "clipboard:", "clipboard:x"}));
}

TEST_F(Operations, OpensOnlyWebAndMailLinksAsWritten) {
    const char* accepted[] = {"https://sprintr.home.mendix.com/link/story/1",
                              "HTTPS://Example.COM/A?b=C",
                              "Http://x",
                              "mailto:dev@example.com",
                              "https://example.com/é☃",
                              "https://x\u00a0"};  // U+00A0 is neither a control character nor below U+0021
    for (const char* url : accepted) {
        EXPECT_TRUE(run("openExternal", {{"url", url}})) << url;
        EXPECT_EQ(desktop->calls.back(), std::string("address:") + url);
    }
    // Three groups: a space or control character anywhere, including U+007F and U+0085; schemes
    // other than web and mail; and prefixes that are incomplete, as "https:/x" lacks a slash and
    // "mailto" its colon.
    const char* refused[] = {" https://example.com",
                             "https://example.com/a b",
                             "https://x\ny",
                             "https://x\tz",
                             "https://x\x7f",
                             "https://x\u0085",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "ftp://example.com",
                             "https:/x",
                             "mailto",
                             ""};
    // The accepted links are dropped from the log, so the check after the loop speaks for the
    // refused ones alone.
    desktop->calls.clear();
    for (const char* url : refused) {
        const auto result = run("openExternal", {{"url", url}});
        ASSERT_FALSE(result) << url;
        EXPECT_EQ(result.error().text(), std::string("Only web links open from here: ") + url);
    }
    EXPECT_TRUE(desktop->calls.empty());
}

TEST_F(Operations, OpensOnlyFilesInsideTheDataFolder) {
    const std::string board = root.write("Korvane Companion/exports/board.csv", "a,b");
    const std::string plan = root.write("Korvane Companion/b/plan.md", "# plan");
    EXPECT_EQ(run("openPath", {{"path", board}}).value(), Json(nullptr));
    // No folder "a" was made, so "/a/../b/./plan.md" has to be reduced to "/b/plan.md" as text
    // before the file system is asked. The log below shows the reduced path being opened.
    EXPECT_EQ(run("openPath", {{"path", storage + "/a/../b/./plan.md"}}).value(), Json(nullptr));
    EXPECT_EQ(desktop->calls, (std::vector<std::string>{"file:" + board, "file:" + plan}));
    desktop->calls.clear();

    // Links that lead out of the data folder, to a file or through a folder, and what is no file.
    const std::string secret = root.write("secret.txt", "secret");
    fs::create_symlink(secret, storage + "/leak.txt");
    fs::create_directory_symlink(root.path(), storage + "/up");
    fs::create_symlink(board, storage + "/board-link.csv");
    // Each path fails for its own reason: outside the folder, climbing out with "..", sharing only
    // the beginning of its name (storage + "x/a"), relative, different in case, a link to an
    // outside file, a way through a linked folder, and a folder instead of a file. Several of them
    // don't exist, yet they get the same refusal and not a system error, so an answer doesn't tell
    // whether an outside file is there.
    for (const std::string& path :
         {std::string("/etc/passwd"), storage + "/../state.json", storage + "x/a", std::string("Korvane Companion/a"),
          root.sub("korvane companion/a"), storage + "/leak.txt", storage + "/up/secret.txt", storage + "/exports"}) {
        const auto result = run("openPath", {{"path", path}});
        ASSERT_FALSE(result) << path;
        EXPECT_EQ(result.error().text(), "Only the files the app saved open from here.");
    }
    EXPECT_TRUE(desktop->calls.empty());
    // Inside the data folder a missing file gets the system's own error instead of the refusal.
    EXPECT_EQ(run("openPath", {{"path", storage + "/missing.md"}}).error().text(),
              "No such file or directory (os error 2)");
    // A link that stays inside opens its target, named as resolved.
    EXPECT_EQ(run("openPath", {{"path", storage + "/board-link.csv"}}).value(), Json(nullptr));
    EXPECT_EQ(desktop->calls, (std::vector<std::string>{"file:" + board}));

    // When opening itself fails, the desktop's message is passed on unchanged.
    desktop->outcome = Error("No application is registered as handling this file");
    EXPECT_EQ(run("openPath", {{"path", plan}}).error().text(),
              "No application is registered as handling this file");
}

TEST_F(Operations, PickFolderCancelledChangesNothing) {
    EXPECT_EQ(run("pickFolder", {{"start", "/projects"}}).value(), Json(nullptr));
    EXPECT_EQ(run("pickFolder", {{"start", 12}}).value(), Json(nullptr));  // a start that is no text is none
    EXPECT_EQ(desktop->calls,
              (std::vector<std::string>{"choose:Open the folder of a Mendix project|/projects",
                                        "choose:Open the folder of a Mendix project|(none)"}));
    // A choice has three effects, and a cancelled one must have none of them: the folder stays, no
    // state file is made and no watch is started.
    EXPECT_EQ(context->folder(), "/projects/Old");
    EXPECT_FALSE(fs::exists(stateFilePath(storage)));
    EXPECT_TRUE(watcher->folders.empty());
}

TEST_F(Operations, PickFolderKeepsThePageStateAndMovesTheWatch) {
    root.write("Korvane Companion/state.json",
               R"({"global":{"a":1},"folder":"/projects/Old","settings":{}})");
    desktop->choice = "/projects/New Shop";
    EXPECT_EQ(run("pickFolder", Json::object()).value(), "/projects/New Shop");
    EXPECT_EQ(context->folder(), "/projects/New Shop");
    // The new folder takes the place of the old one between "global" and "settings", so the order
    // and content of the page's members survive, though the compact text comes back indented.
    EXPECT_EQ(readWholeFile(stateFilePath(storage)),
              "{\n  \"global\": {\n    \"a\": 1\n  },\n  \"folder\": \"/projects/New Shop\",\n  "
              "\"settings\": {}\n}");
    EXPECT_EQ(watcher->folders, std::vector<std::string>{"/projects/New Shop"});

    // A malformed file is rewritten holding only the folder.
    root.write("Korvane Companion/state.json", "{\"global\":");
    desktop->choice = "/projects/Third";
    EXPECT_EQ(run("pickFolder", Json::object()).value(), "/projects/Third");
    // Broken state is no reason to fail: the pick succeeds and the unreadable content is given up.
    EXPECT_EQ(readWholeFile(stateFilePath(storage)), "{\n  \"folder\": \"/projects/Third\"\n}");
}

TEST_F(Operations, PickFolderReportsAFailedWriteAndLeavesTheWatch) {
    // A plain file stands where a parent folder is needed, so the state file can't be written
    // whatever rights the user running the test has.
    root.write("blocker", "");
    auto blocked = makeContext(root.sub("blocker/Korvane Companion"), std::make_shared<ScriptLog>(),
                               "/projects/Old", {nullptr, watcher, desktop});
    desktop->choice = "/projects/New";
    const auto result = dispatch(*blocked, "pickFolder", Json::object());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text(), "Not a directory (os error 20)");
    // After the failed write the context already names the new folder, while the watcher was not
    // asked for anything: moving the watch depends on the write having succeeded.
    EXPECT_EQ(blocked->folder(), "/projects/New");
    EXPECT_TRUE(watcher->folders.empty());
}
