/*
 * Follows an exec request from dispatch to a child process and back to its JSON answer. The policy
 * test covers which program names are let through. The RunHelper tests put a RecordingStarter in
 * the context, to see the request handed over and to choose the outcome without starting anything.
 * The Exec fixture uses the real PosixProcessStarter with the program at KORVANE_FAKE_QAP, for
 * what only a live process can show: pipes, exit codes, folders and failed starts.
 */
#include "core/run_helper.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/dispatch.hpp"
#include "helper_faults.hpp"
#include "posix/process_starter.hpp"
#include "temp_folder.hpp"
#include "test_context.hpp"

using namespace korvane;
namespace fs = std::filesystem;

TEST(HelperPolicy, RunsOnlyProgramsNamedQap) {
    struct Case {
        // A std::string rather than a C string, because two rows hold a NUL that would end a C
        // string early.
        std::string file;
        bool runs;
    };
    // The last segment decides, in any letter case and with or without ".exe". Only separators are
    // dropped from the end: "/opt/qap/." is refused although normalising the path would turn it
    // into /opt/qap.
    const Case cases[] = {
        {"/usr/local/bin/qap", true},
        {"qap", true},
        {"QAP.EXE", true},
        {"/opt/Tools/Qap.Exe", true},
        {"/opt/tools/qap/", true},  // trailing separators are ignored
        {"qap.cmd", false},
        {"qap.exe.bak", false},
        {"qapx", false},
        {"xqap", false},
        {"qap;x", false},
        {"/opt/qap/other", false},
        {"", false},
        {"/", false},
        {"/opt/qap/..", false},
        {"C:\\tools\\qap", false},  // a backslash belongs to the name here
        {"qap ", false},
        {"/opt/qap/.", false},
        {"/opt/qap/./", false},
        // The system would see the text only up to the NUL: /bin/sh, not qap.
        {std::string("/bin/sh\0/qap", 12), false},
        {std::string("/opt/qap\0", 9), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isHelperProgram(c.file), c.runs) << c.file;

    auto context = makeContext("/nonexistent", std::make_shared<ScriptLog>());
    const auto refused = dispatch(*context, "exec", {{"file", "/bin/qap.cmd"}, {"args", Json::array()}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(), "Only qap runs from here, not /bin/qap.cmd");
    // Through the real process start: the look-alike with a NUL never reaches the system.
    const std::string shell("/bin/sh\0/qap", 12);
    auto real = makeContext("/nonexistent", std::make_shared<ScriptLog>(), std::nullopt,
                            {std::make_shared<posix::PosixProcessStarter>()});
    EXPECT_EQ(dispatch(*real, "exec", {{"file", shell}, {"args", {"-c", "echo ran"}}}).error().text(),
              "Only qap runs from here, not " + shell);
    // The name is checked before the arguments.
    EXPECT_EQ(dispatch(*context, "exec", {{"file", "sh"}}).error().text(), "Only qap runs from here, not sh");
}

namespace {

// Records what the host asked for and answers as told.
struct RecordingStarter : ProcessStarter {
    ProcessRequest seen;
    // A string of its own, so that the tests can read it after dispatch returns without depending
    // on how long the bytes behind request.input live.
    std::string input;
    // Starts as an exit with code 0, so tests that look only at the request can leave it alone;
    // the others set it before they dispatch.
    Result<ProcessOutcome> answer = ProcessOutcome(ProcessExit{0, "", ""});
    Result<ProcessOutcome> run(const ProcessRequest& request) override {
        seen = request;
        input = std::string(request.input);
        return answer;
    }
};

}  // namespace

TEST(RunHelper, HandsTheProgramItsArgumentsFolderAndInput) {
    TempFolder folders;
    const std::string home = folders.sub("home");
    fs::create_directories(home);
    const std::string work = folders.sub("work");
    fs::create_directories(work);
    fs::create_directory_symlink(work, folders.sub("link"));
    // Exists but is not a folder, for the fallback to home further down.
    const std::string file = folders.write("file", "");

    auto starter = std::make_shared<RecordingStarter>();
    auto context = makeContext("/nonexistent", std::make_shared<ScriptLog>(), std::nullopt, {starter}, home);
    // Sends one exec with a fixed program and arguments, with the members of `extra` laid over
    // them, and returns a copy of what the starter saw. The copy matters because the next run
    // overwrites `seen`.
    const auto run = [&](Json extra) {
        Json args = {{"file", "/opt/qap"}, {"args", Json::array({"dm", "-p", "/My Projects/App.mpr"})}};
        for (auto& [key, value] : extra.items()) args[key] = value;
        EXPECT_TRUE(dispatch(*context, "exec", args));
        return starter->seen;
    };

    auto seen = run({{"cwd", work}, {"input", "secret\n"}});
    EXPECT_EQ(seen.program, "/opt/qap");
    EXPECT_EQ(seen.arguments, (std::vector<std::string>{"dm", "-p", "/My Projects/App.mpr"}));
    EXPECT_EQ(seen.workingFolder, work);
    EXPECT_EQ(starter->input, "secret\n");

    // The path of the link itself is handed on, not the path it leads to.
    EXPECT_EQ(run({{"cwd", folders.sub("link")}}).workingFolder, folders.sub("link")) << "links are followed";
    // A plain file, a missing path, null and a number: none of them fails the request, the program
    // just gets the home folder.
    for (const Json& cwd : {Json(file), Json(folders.sub("gone")), Json(nullptr), Json(3)}) {
        EXPECT_EQ(run({{"cwd", cwd}}).workingFolder, home) << cwd;
    }
    // A member of the wrong type counts as no input rather than as an error.
    run({{"input", 42}});
    EXPECT_EQ(starter->input, "");
}

TEST(RunHelper, AnswersTheTwoShapesWithMembersInOrder) {
    auto starter = std::make_shared<RecordingStarter>();
    auto context = makeContext("/nonexistent", std::make_shared<ScriptLog>(), std::nullopt, {starter});
    const Json args = {{"file", "/opt/Q/qap"}, {"args", Json::array()}};

    // The byte FF is never valid in UTF-8, so it becomes U+FFFD, written as EF BF BD. The written
    // text is compared, not the Json value, because only the text shows the order of the members.
    starter->answer = ProcessOutcome(ProcessExit{-5, "out \xff", "err"});
    EXPECT_EQ(writeJson(dispatch(*context, "exec", args).value()),
              "{\"code\":-5,\"stdout\":\"out \xEF\xBF\xBD\",\"stderr\":\"err\"}");

    // A program that did not start is still an answered request: the code is null and the error
    // begins with the program's path.
    starter->answer = ProcessOutcome(ProcessNotStarted{"Permission denied (os error 13)"});
    EXPECT_EQ(writeJson(dispatch(*context, "exec", args).value()),
              "{\"code\":null,\"stdout\":\"\",\"stderr\":\"\",\"error\":\"/opt/Q/qap: Permission denied (os "
              "error 13)\"}");

    // An Error from the starter itself fails the whole request, and its text passes through
    // unchanged.
    starter->answer = Error("No child processes (os error 10)");
    EXPECT_EQ(dispatch(*context, "exec", args).error().text(), "No child processes (os error 10)");
}

// The real process start, against the test helper program.
class Exec : public ::testing::Test {
protected:
    // Must stay declared before `context`: members are initialised in this order, and the
    // context's initialiser calls folders.path().
    TempFolder folders;
    std::shared_ptr<HostContext> context =
        makeContext("/nonexistent", std::make_shared<ScriptLog>(), std::nullopt,
                    {std::make_shared<posix::PosixProcessStarter>()}, folders.path());

    // A failed request is reported here and gives a null Json, so the caller goes on to its own
    // comparison instead of reading a value that is not there.
    Json exec(const std::string& file, const std::vector<std::string>& arguments,
              Json extra = Json::object()) {
        Json args = {{"file", file}, {"args", arguments}};
        for (auto& [key, value] : extra.items()) args[key] = value;
        auto result = dispatch(*context, "exec", args);
        EXPECT_TRUE(result) << (result ? "" : result.error().text());
        return result ? result.value() : Json();
    }
};

TEST_F(Exec, AnswersAFailingProgramsCodeAndOutputs) {
    EXPECT_EQ(exec(KORVANE_FAKE_QAP, {"exit3"}),
              (Json{{"code", 3}, {"stdout", "partial"}, {"stderr", "error: the project cannot be read\n"}}));
    // Death by a signal is answered as 128 plus its number, as shells do: SIGTERM is 15, so the
    // code is 143.
    EXPECT_EQ(exec(KORVANE_FAKE_QAP, {"signal"})["code"], 128 + SIGTERM);
}

TEST_F(Exec, ReplacesInvalidUtf8) {
    EXPECT_EQ(exec(KORVANE_FAKE_QAP, {"invalid"})["stdout"], "ok \uFFFD\uFFFD end \uFFFD");
}

TEST_F(Exec, WritesMegabytesOfInputWhileReadingTheOutput) {
    std::string input(8 << 20, 'x');
    // Marks every 4099th byte, starting with 'a' at 0 and 'r' at 4099 (4099 % 26 is 17). The odd
    // step does not line up with buffers sized in powers of two, so a block that is lost, doubled
    // or swapped changes the text, which a run of plain 'x' could hide.
    for (size_t i = 0; i < input.size(); i += 4099) input[i] = static_cast<char>('a' + i % 26);
    // 8 MiB is far more than a pipe holds. A host that wrote all the input before reading would
    // block on a program that is itself blocked writing its output.
    const Json echoed = exec(KORVANE_FAKE_QAP, {"echo"}, {{"input", input}});
    EXPECT_EQ(echoed["code"], 0);
    // Compared inside EXPECT_TRUE so that a failure does not print both 8 MiB texts.
    EXPECT_TRUE(echoed["stdout"] == input) << "the input reaches the program whole";
    EXPECT_EQ(echoed["stderr"], std::to_string(input.size()));

    // The program ends without reading: the host neither waits for it nor dies of SIGPIPE.
    EXPECT_EQ(exec(KORVANE_FAKE_QAP, {"ignore-input"}, {{"input", input}}),
              (Json{{"code", 0}, {"stdout", "done"}, {"stderr", ""}}));
    // No input at all: standard input is closed, so a program reading to the end finishes.
    EXPECT_EQ(exec(KORVANE_FAKE_QAP, {"echo"})["stderr"], "0");
}

TEST_F(Exec, PassesEachArgumentWhole) {
    const Json answer =
        exec(KORVANE_FAKE_QAP, {"args", "/home/me/My Projects/App.mpr", "", "a\"b\\", "tab\there", "é ☃"});
    // Each argument comes back on a line of its own, so the empty one is an empty line, and the
    // blanks, quote, backslash and tab show that nothing was split or unescaped on the way.
    EXPECT_EQ(answer["stdout"], "/home/me/My Projects/App.mpr\n\na\"b\\\ntab\there\né ☃\n");
}

TEST_F(Exec, RunsInTheGivenFolderOrElseInHome) {
    const std::string work = folders.sub("work dir");
    fs::create_directories(work);
    EXPECT_EQ(exec(KORVANE_FAKE_QAP, {"cwd"}, {{"cwd", work}})["stdout"], work);
    EXPECT_EQ(exec(KORVANE_FAKE_QAP, {"cwd"}, {{"cwd", folders.sub("missing")}})["stdout"], folders.path());
    // Up to its NUL it names a folder, but the text given names none.
    EXPECT_EQ(exec(KORVANE_FAKE_QAP, {"cwd"}, {{"cwd", work + std::string("\0/x", 3)}})["stdout"], folders.path());
}

TEST_F(Exec, NeverPassesAnArgumentCutShortAtANul) {
    // A program receives its arguments as C strings, so this one would arrive as --grant, with a
    // different meaning. It is answered in the shape of a failed start, with the text for EINVAL,
    // 22.
    EXPECT_EQ(exec(KORVANE_FAKE_QAP, {"args", std::string("--grant\0--revoke", 16)}),
              (Json{{"code", nullptr},
                    {"stdout", ""},
                    {"stderr", ""},
                    {"error", std::string(KORVANE_FAKE_QAP) + ": Invalid argument (os error 22)"}}));
}

TEST_F(Exec, RunsAProgramNamedInCapitals) {
    const std::string upper = folders.sub("QAP.EXE");
    // The copy keeps the permission bits of the original, so it can be executed under its new
    // name.
    fs::copy_file(KORVANE_FAKE_QAP, upper);
    EXPECT_EQ(exec(upper, {"args", "one"})["stdout"], "one\n");
}

TEST_F(Exec, AnswersTheErrorShapeForWhatCannotStart) {
    // A folder named qap passes the name check, so the refusal comes from the system: executing a
    // folder gives EACCES, 13.
    const std::string folder = folders.sub("tools/qap");
    fs::create_directories(folder);
    EXPECT_EQ(exec(folder, {}), (Json{{"code", nullptr},
                                      {"stdout", ""},
                                      {"stderr", ""},
                                      {"error", folder + ": Permission denied (os error 13)"}}));
    EXPECT_EQ(exec(folders.sub("none/qap"), {})["error"],
              folders.sub("none/qap") + ": No such file or directory (os error 2)");
}

TEST_F(Exec, HelpersThatMisbehaveEndWithEveryByteAndLeaveNothing) {
    posix::PosixProcessStarter starter;
    // Counted once the starter exists, so that descriptors it may hold for itself are not taken
    // for leaks of the runs below.
    const int descriptors = faults::openDescriptorCount();
    // Larger than any pipe's buffer each way, so that every side has to wait for the other.
    for (int round = 0; round < 5; ++round) {
        for (const auto fault : faults::kHelperFaults) {
            // The size grows by 4099 bytes a round, from 3145728 to 3162124, so the data ends at a
            // different point of the buffers each time.
            EXPECT_EQ(faults::runHelperFault(starter, KORVANE_FAKE_QAP, fault, (3 << 20) + round * 4099), "")
                << "fault " << static_cast<int>(fault) << ", round " << round;
        }
    }
    EXPECT_EQ(faults::openDescriptorCount(), descriptors);
    EXPECT_EQ(faults::childProcessCount(), 0);
}
