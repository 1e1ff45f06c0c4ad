/*
 * Checks how the state is saved to and read back from the data folder, down to exact bytes, member
 * order and error texts. A test makes a TempFolder, builds a context on it with makeContext, then
 * saves through writeState, rewriteState or the "saveState" operation. Results are compared as raw
 * text through fileText where layout matters, or through readState where the content is enough.
 * The state mixes two owners: the page supplies the members, while the context's folder and window
 * geometry override what the page sent under those names.
 */
#include "core/state_file.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "core/dispatch.hpp"
#include "core/file_io.hpp"
#include "core/window_geometry.hpp"
#include "temp_folder.hpp"
#include "test_context.hpp"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

std::string fileText(const std::string& storage) {
    return readWholeFile(stateFilePath(storage)).value_or("(none)");
}

}  // namespace

TEST(WriteState, WritesThePrettyFormatWithTheFolderLast) {
    TempFolder root;
    const std::string storage = root.sub("config/Korvane Companion");  // made with its parents
    auto context = makeContext(storage, std::make_shared<ScriptLog>(), "/projects/Shop");

    const Json state = Json::parse(R"({"workspace":{"/p":{"x":[1,2.5,"é\n"]}},"global":{},"settings":[]})");
    ASSERT_TRUE(writeState(*context, state));
    // In this raw literal the \n is a backslash and an n, as JSON escapes a line break, while é is
    // expected unescaped. Empty objects and arrays stay on one line, and no line break ends the
    // file.
    EXPECT_EQ(fileText(storage), R"({
  "workspace": {
    "/p": {
      "x": [
        1,
        2.5,
        "é\n"
      ]
    }
  },
  "global": {},
  "settings": [],
  "folder": "/projects/Shop"
})");
    EXPECT_FALSE(fs::exists(stateTemporaryPath(storage)));

    // A "folder" the page sent is replaced where it stands.
    ASSERT_TRUE(writeState(*context, Json::parse(R"({"folder":"/old","global":{"a":1}})")));
    EXPECT_EQ(fileText(storage),
              "{\n  \"folder\": \"/projects/Shop\",\n  \"global\": {\n    \"a\": 1\n  }\n}");

    // A null state counts as an empty object, so it is saved with the host's member alone, unlike
    // the other non-objects, which are refused.
    ASSERT_TRUE(writeState(*context, nullptr));
    EXPECT_EQ(fileText(storage), "{\n  \"folder\": \"/projects/Shop\"\n}");
}

TEST(WriteState, WithoutAFolderWritesTheStateAsItCame) {
    TempFolder root;
    auto context = makeContext(root.path(), std::make_shared<ScriptLog>());
    // With no folder in the context there is nothing to override, so the page's own "folder"
    // survives with its value and place.
    ASSERT_TRUE(writeState(*context, Json::parse(R"({"global":{},"folder":"/page/own"})")));
    EXPECT_EQ(fileText(root.path()), "{\n  \"global\": {},\n  \"folder\": \"/page/own\"\n}");
    ASSERT_TRUE(writeState(*context, Json::object()));
    EXPECT_EQ(fileText(root.path()), "{}");
}

TEST(WriteState, RefusesAStateThatIsNoObjectAndKeepsTheFile) {
    TempFolder root;
    // Runs with and without a host folder, since the refusal must not depend on there being a
    // member to add.
    for (const auto& folder : {std::optional<std::string>("/p"), std::optional<std::string>()}) {
        auto context = makeContext(root.path(), std::make_shared<ScriptLog>(), folder);
        ASSERT_TRUE(writeState(*context, Json::object({{"kept", true}})));
        const std::string before = fileText(root.path());
        for (const Json& value : {Json::array({1}), Json(3), Json("text"), Json(false)}) {
            const auto written = writeState(*context, value);
            ASSERT_FALSE(written) << value;
            EXPECT_EQ(written.error().text(), "The state to save is not an object");
        }
        EXPECT_EQ(fileText(root.path()), before);
    }
}

TEST(WriteState, FailsWithTheSystemsTextAndLeavesTheOldFile) {
    TempFolder root;
    root.write("blocker", "a file where the data folder's parent should be");
    auto context = makeContext(root.sub("blocker/Korvane Companion"), std::make_shared<ScriptLog>());
    // "blocker" is a plain file, so no folder can be made beneath it; the system's error 20 has to
    // come through dispatch with its text unchanged.
    const auto written = dispatch(*context, "saveState", {{"state", Json::object()}});
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text(), "Not a directory (os error 20)");

    // The temporary file cannot be made (a folder holds its name): the old file is untouched.
    auto ok = makeContext(root.sub("data"), std::make_shared<ScriptLog>());
    ASSERT_TRUE(writeState(*ok, Json::object({{"old", 1}})));
    // A folder at the temporary path makes opening it for writing fail with error 21, before
    // state.json is touched.
    fs::create_directories(stateTemporaryPath(root.sub("data")));
    const auto blocked = writeState(*ok, Json::object({{"new", 1}}));
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().text(), "Is a directory (os error 21)");
    EXPECT_EQ(readState(root.sub("data")), Json::object({{"old", 1}}));
}

TEST(SaveState, HandsTheStateOnAndAnswersNull) {
    TempFolder root;
    auto context = makeContext(root.path(), std::make_shared<ScriptLog>(), "/p");
    EXPECT_EQ(dispatch(*context, "saveState", {{"state", {{"global", {{"k", "v"}}}}}}).value(),
              Json(nullptr));
    EXPECT_EQ(readState(root.path()), Json::parse(R"({"global":{"k":"v"},"folder":"/p"})"));
    // Arguments without a "state" member act like a null state: the save still happens and
    // replaces the earlier content, so "global" is gone afterwards.
    EXPECT_EQ(dispatch(*context, "saveState", Json::array()).value(), Json(nullptr));  // no state: null
    EXPECT_EQ(readState(root.path()), Json::parse(R"({"folder":"/p"})"));
}

TEST(ReadState, ReadsMalformedFilesAsEmpty) {
    TempFolder root;
    // Covers valid JSON that is no object, a truncated object, extra text after a complete one, a
    // leading byte order mark and an empty file.
    const char* malformed[] = {"null",  "[1,2]", "\"text\"",       "{\"global\":{",
                               "{} {}", "{}x",   "\xEF\xBB\xBF{}", ""};
    for (const char* text : malformed) {
        root.write("state.json", text);
        EXPECT_EQ(readState(root.path()), Json::object()) << text;
    }
    // Nested past the reader's limit: written by no host, and it would overflow a thread's stack.
    root.write("state.json", "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
    EXPECT_EQ(readState(root.path()), Json::object());
    // Whitespace around the object is accepted. Comparing the written text also shows that "b"
    // stays ahead of "a".
    root.write("state.json", " \t\r\n{\"b\":1,\"a\":{\"folder\":2}}\n ");
    EXPECT_EQ(writeJson(readState(root.path())), "{\"b\":1,\"a\":{\"folder\":2}}");
    fs::remove(root.sub("state.json"));
    // A leftover temporary file must not stand in for a missing state.json.
    root.write("state.json.tmp", "{\"never\":\"read\"}");
    EXPECT_EQ(readState(root.path()), Json::object());
}

TEST(WriteState, ConcurrentWritersNeverCorruptTheFile) {
    TempFolder root;
    auto context = makeContext(root.path(), std::make_shared<ScriptLog>(), "/p");
    std::atomic<bool> stop = false;
    std::atomic<int> torn = 0;
    // A reader sees one whole file or another, never a mix, while eight writers race.
    std::thread reader([&] {
        while (!stop) {
            const auto text = readWholeFile(stateFilePath(root.path()));
            // A file that cannot be read is not counted, because the reader may run before the
            // first write has finished.
            if (text && !parseJson(*text)) ++torn;
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < 40; ++i) {
                // Letter and length depend on the writer, so mixed content would show: writer 0
                // pads with 20000 times 'a', writer 7 with 26979 times 'h'.
                Json state = {
                    {"writer", w}, {"round", i}, {"padding", std::string(20000 + 997 * w, 'a' + w)}};
                ASSERT_TRUE(writeState(*context, state));
            }
        });
    }
    for (auto& writer : writers) writer.join();
    // The reader is stopped only after the writers are joined, so it watches the whole race.
    stop = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    const Json last = readState(root.path());
    ASSERT_TRUE(last.contains("writer"));
    const int w = last["writer"];
    // Each writer saves its rounds in order, so the save that lands last overall is also its
    // writer's last, round 39. Which writer that is depends on scheduling.
    EXPECT_EQ(last["round"], 39) << "the last write of some writer is the file";
    EXPECT_EQ(last["padding"], std::string(20000 + 997 * w, 'a' + w));
    EXPECT_EQ(last["folder"], "/p");
}

TEST(WriteState, TheWindowIsTheHostsAndComesLast) {
    TempFolder root;
    auto context = makeContext(root.path(), std::make_shared<ScriptLog>(), "/p");
    // Nothing known of the window yet: no member, and none the page sends is kept.
    ASSERT_TRUE(writeState(*context, Json::parse(R"({"window":{"width":1,"height":1},"global":{}})")));
    EXPECT_EQ(fileText(root.path()), "{\n  \"global\": {},\n  \"folder\": \"/p\"\n}");

    context->setWindowGeometry(WindowGeometry{1000, 700, WindowPosition{10, 20}, true});
    // "folder" is replaced in place, but "window" is dropped from the front and added at the end.
    ASSERT_TRUE(writeState(*context, Json::parse(R"({"window":"the page's","global":{},"folder":"/old"})")));
    EXPECT_EQ(fileText(root.path()), R"({
  "global": {},
  "folder": "/p",
  "window": {
    "x": 10,
    "y": 20,
    "width": 1000,
    "height": 700,
    "maximized": true
  }
})");
}

TEST(RewriteState, KeepsThePagesStateAndTakesTheHostsMembersAsTheyAreNow) {
    TempFolder root;
    // A file from before the window was remembered.
    root.write("state.json", R"({"global":{"a":1},"folder":"/old","settings":{}})");
    auto context = makeContext(root.path(), std::make_shared<ScriptLog>(), "/new");
    EXPECT_EQ(windowGeometryFromState(readState(root.path())), std::nullopt);

    // Without a position the saved window has no "x" and "y" members.
    context->setWindowGeometry(WindowGeometry{800, 600, std::nullopt, false});
    // The page's members come from the file itself here, as no state is passed in.
    ASSERT_TRUE(rewriteState(*context));
    EXPECT_EQ(writeJson(readState(root.path())),
              R"({"global":{"a":1},"folder":"/new","settings":{},"window":{"width":800,"height":600,"maximized":false}})");
    // The page is handed its state without either host member.
    EXPECT_EQ(writeJson(pageState(readState(root.path()))), R"({"global":{"a":1},"settings":{}})");

    // Malformed: rewritten holding only the host's members.
    root.write("state.json", "{\"global\":");
    ASSERT_TRUE(rewriteState(*context));
    EXPECT_EQ(writeJson(readState(root.path())),
              R"({"folder":"/new","window":{"width":800,"height":600,"maximized":false}})");
}
