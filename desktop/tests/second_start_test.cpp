/*
 * Checks the one-line messages with which a later start hands its folder to the window already
 * running, and what happens there. One encode and decode pair carries the request,
 * openForSecondStart acts on it, and a second pair carries the status back. A new folder has to
 * change the context, the watched folder and state.json together, and a failed write must not ask
 * for a reload.
 */
#include "core/second_start.hpp"

#include <gtest/gtest.h>

#include "core/file_io.hpp"
#include "core/state_file.hpp"
#include "temp_folder.hpp"
#include "test_context.hpp"

using namespace korvane;

namespace {

struct RecordingWatcher : FolderWatcher {
    std::vector<std::string> folders;
    Result<std::unique_ptr<Watch>> watch(const std::string& folder, WatchCallback) override {
        folders.push_back(folder);
        // A bare Watch that observes nothing; the callback is dropped, since only the folder asked
        // for matters here.
        return std::make_unique<Watch>();
    }
};

}  // namespace

TEST(SecondStartMessages, RoundTripAndRefuseWhatIsNotOurs) {
    // The quote and the newline in the folder have to be escaped, or the message would no longer
    // be one line. The second request has no folder at all.
    for (const SecondStart& request : {SecondStart{"/projects/Shop \"B\"\n", "app-1_TIME42"}, SecondStart{}}) {
        const std::string line = encodeSecondStart(request);
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(decodeSecondStart(line), request);
    }
    // A missing member, a wrong type or text after the object refuses the whole message, so a
    // half-filled request never comes out of these.
    for (const char* line : {"", "null", "[]", R"({"folder":"/p"})", R"({"folder":3,"startupId":""})",
                             R"({"folder":"/p","startupId":null})", R"({"folder":"/p","startupId":""} x)"}) {
        EXPECT_EQ(decodeSecondStart(line), std::nullopt) << line;
    }
    // Well-formed, but the folder alone uses up the limit and the JSON around it goes beyond, so
    // it is refused for its size.
    EXPECT_EQ(decodeSecondStart(R"({"folder":")" + std::string(kMaxSecondStartMessage, 'a') + R"(","startupId":""})"),
              std::nullopt);
}

TEST(SecondStartMessages, AnswersCarryTheErrorText) {
    EXPECT_TRUE(decodeSecondStartAnswer(encodeSecondStartAnswer(success())));
    const Status failed = decodeSecondStartAnswer(encodeSecondStartAnswer(Error("cannot", {"No space (os error 28)"})));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().text(), "cannot: No space (os error 28)");
    // An answer that cannot be read counts as a failure, even {"ok":false}, which lacks an error
    // text, and 1 in place of true.
    for (const char* line : {"", "{}", R"({"ok":false})", R"({"ok":1})", "garbage"}) {
        const Status unreadable = decodeSecondStartAnswer(line);
        ASSERT_FALSE(unreadable) << line;
        EXPECT_EQ(unreadable.error().text(), kNoAnswer);
    }
}

TEST(OpenForSecondStart, OpensAnotherFolderAsThePickerDoes) {
    TempFolder root;
    root.write("state.json", R"({"global":{"a":1},"folder":"/projects/A"})");
    auto watcher = std::make_shared<RecordingWatcher>();
    auto context = makeContext(root.path(), std::make_shared<ScriptLog>(), "/projects/A", {nullptr, watcher, nullptr});

    // The folder that is open already, or none: only the window comes to the front.
    for (const SecondStart& request : {SecondStart{"/projects/A", ""}, SecondStart{std::nullopt, ""}}) {
        const auto outcome = openForSecondStart(*context, request);
        EXPECT_TRUE(outcome.status);
        EXPECT_FALSE(outcome.reload);
    }
    EXPECT_TRUE(watcher->folders.empty());

    const auto outcome = openForSecondStart(*context, SecondStart{"/projects/B", ""});
    EXPECT_TRUE(outcome.status);
    EXPECT_TRUE(outcome.reload);
    EXPECT_EQ(context->folder(), "/projects/B");
    EXPECT_EQ(watcher->folders, std::vector<std::string>{"/projects/B"});
    // Only the folder is replaced; the "global" member already in the file has to survive the
    // rewrite.
    EXPECT_EQ(writeJson(readState(root.path())), R"({"global":{"a":1},"folder":"/projects/B"})");
}

TEST(OpenForSecondStart, AFailedWriteIsAnsweredAndTheWindowStaysAsItIs) {
    TempFolder root;
    root.write("blocker", "a file where the data folder's parent should be");
    // No folder can be made below a plain file, so the save fails with ENOTDIR, 20. That holds for
    // root too, which would get past a mere permission bit.
    auto context = makeContext(root.sub("blocker/Korvane Companion"), std::make_shared<ScriptLog>(), "/projects/A");
    const auto outcome = openForSecondStart(*context, SecondStart{"/projects/B", ""});
    ASSERT_FALSE(outcome.status);
    EXPECT_EQ(outcome.status.error().text(), "the running window could not open /projects/B: Not a directory (os error 20)");
    EXPECT_FALSE(outcome.reload);
}
