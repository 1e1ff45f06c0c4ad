/*
 * Checks how the host works out its folders, the helper programs it may use and the record it
 * gives to the page. readerOf stands in for the process environment, so the folder and PATH
 * results do not depend on the machine. Tests that read files or look for programs build them in a
 * temporary folder first.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/environment.hpp"
#include "core/state_file.hpp"
#include "temp_folder.hpp"
#include "test_context.hpp"

using namespace korvane;

namespace {
// The map is captured by copy, so the reader stays valid after the temporary passed in is gone. A
// name missing from the map gives nothing, which differs from a variable set to an empty string.
EnvironmentReader readerOf(std::map<std::string, std::string> values) {
    return [values](const char* name) -> std::optional<std::string> {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}
}  // namespace

// The storage folder comes from XDG_CONFIG_HOME if it has a value, else from .config under the
// home folder. Without HOME the program's own folder takes the place of home.
TEST(HostFolders, FallBackAsTheVariablesAreMissing) {
    auto f = hostFolders("/opt/kc/korvane-companion", readerOf({{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f.value().exeDir, "/opt/kc");
    EXPECT_EQ(f.value().home, "/home/ann");
    EXPECT_EQ(f.value().storage, "/cfg/Korvane Companion");

    // A variable that is set but empty counts as missing.
    f = hostFolders("/opt/kc/korvane-companion", readerOf({{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", ""}}));
    EXPECT_EQ(f.value().storage, "/home/ann/.config/Korvane Companion");

    f = hostFolders("/opt/kc/korvane-companion", readerOf({}));
    EXPECT_EQ(f.value().home, "/opt/kc");
    EXPECT_EQ(f.value().storage, "/opt/kc/.config/Korvane Companion");

    EXPECT_EQ(hostFolders(std::nullopt, readerOf({})).error().message,
              "the path of the program cannot be determined");
    // A bare name without a slash leaves no folder to derive the others from, which is an error of
    // its own.
    EXPECT_EQ(hostFolders("korvane-companion", readerOf({})).error().message, "the program has no folder");
}

TEST(PathVariable, IsEmptyWhenUnsetOrNotText) {
    EXPECT_EQ(pathVariable(readerOf({{"PATH", "/usr/bin:/bin"}})), "/usr/bin:/bin");
    EXPECT_EQ(pathVariable(readerOf({})), "");
    // One byte that is not valid UTF-8 discards the whole variable, including the good entry
    // before it.
    EXPECT_EQ(pathVariable(readerOf({{"PATH", "/usr/bin:/b\xFFin"}})), "");
}

// The order is the program's folder, its bin folder, the PATH entries from left to right, then
// .local/bin under home.
TEST(HelperCandidates, ListExistingProgramsInSearchOrderWithDuplicates) {
    TempFolder temp;
    temp.write("app/qap", "");
    temp.write("app/bin/qap", "");
    temp.write("tools/qap", "");
    std::filesystem::create_directories(temp.sub("dirs/qap"));  // a folder of that name does not count
    temp.write("home/.local/bin/qap", "");
    std::filesystem::create_directories(temp.sub("linked"));
    std::filesystem::create_symlink(temp.sub("tools/qap"), temp.sub("linked/qap"));
    // The empty entry between the two colons, the missing folder and the one where qap is itself a
    // folder add nothing. "tools" appears twice and is reported twice, and the link is listed
    // under its own path, not its target's.
    const std::string path = temp.sub("tools") + "::" + temp.sub("dirs") + ":" + temp.sub("tools") + ":" +
                             temp.sub("nothing") + ":" + temp.sub("linked");
    const auto found = helperCandidates(temp.sub("app"), path, temp.sub("home"), isRegularFileFollowingLinks);
    EXPECT_EQ(found, (std::vector<std::string>{temp.sub("app/qap"), temp.sub("app/bin/qap"), temp.sub("tools/qap"),
                                               temp.sub("tools/qap"), temp.sub("linked/qap"),
                                               temp.sub("home/.local/bin/qap")}));
}

TEST(EnvironmentRecord, HasTenMembersInOrderAndHidesTheStoredFolderAndWindow) {
    TempFolder temp;
    // The stored folder must not leak into the record: its folder member comes from the context,
    // so it is null here despite "/old" in the file.
    temp.write("state.json", R"({"global":{"k":1},"folder":"/old","settings":{},"window":{"width":900,"height":600}})");
    auto context = makeContext(temp.path(), std::make_shared<ScriptLog>());
    Json record = environmentRecord(*context);
    std::vector<std::string> names;
    for (const auto& [name, value] : record.items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"platform", "home", "exeDir", "storage", "tmp", "path", "existing",
                                               "folder", "state", "version"}));
    EXPECT_EQ(record["platform"], "linux");
    EXPECT_EQ(record["path"], "/opt/korvane:/usr/bin:/bin");
    EXPECT_TRUE(record["folder"].is_null());
    EXPECT_EQ(writeJson(record["state"]), R"({"global":{"k":1},"settings":{}})");
    EXPECT_EQ(record["version"], "Korvane Companion 0.1.0");

    // Each call builds the record afresh, so a folder set later shows up in the next one.
    context->setFolder("/projects/Shop");
    EXPECT_EQ(environmentRecord(*context)["folder"], "/projects/Shop");
}

// Unreadable text, a value of another type, text after the object and a missing file all give an
// empty object instead of an error. Valid members keep their order from the file.
TEST(ReadState, TreatsAnythingButAnObjectAsEmpty) {
    TempFolder temp;
    for (const char* text : {"null", "[1]", "{\"a\":", "{} x", "", "\"s\""}) {
        temp.write("state.json", text);
        EXPECT_EQ(readState(temp.path()), Json::object()) << text;
    }
    temp.write("state.json", " {\"b\":1,\"a\":2}\n");
    EXPECT_EQ(writeJson(readState(temp.path())), R"({"b":1,"a":2})");
    EXPECT_EQ(readState(temp.sub("missing")), Json::object());
}
