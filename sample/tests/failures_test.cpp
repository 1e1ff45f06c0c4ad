// Command-line mistakes and the failures that tests switch on through the environment.
#include <gtest/gtest.h>

#include <chrono>

#include "files.hpp"
#include "run_qap.hpp"

namespace {

// Runs the command line with mistaken arguments or with failure switches in its environment, and
// checks the exit code, the error text and the start of the output. Most of it is a table: a Case
// holds one command with its extra environment and expected answer, and a single loop runs the
// rows against one SampleCopy. The remaining tests call runQap directly where the project argument
// must be absent or different, and cover the delay and log switches. Each test makes its own copy,
// so no files carry over between them.
struct Case {
    const char* what;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    int code;
    std::string err;  // standard error begins with this
    std::string out = "";
};

TEST(QapFailures, MistakesAndInjectedFailuresAnswerAsDocumented) {
    SampleCopy sample;
    // The failure switch takes a comma-separated list of commands, so "usage, dm" hits dm. "plan
    // list" also hits plan list --check but leaves tree alone. With no text or code given, the
    // injected failure answers "error: injected failure" and 1.
    const std::vector<Case> cases = {
        {"unknown subcommand", {"frobnicate"}, {}, 2, "error: unrecognized subcommand 'frobnicate'"},
        {"unknown plan subcommand", {"plan", "delete"}, {}, 2, "error: unrecognized subcommand 'delete'"},
        {"unknown option", {"dm", "--colour", "-f", "json"}, {}, 2, "error: unexpected argument '--colour' found"},
        {"extra argument", {"tree", "Sales"}, {}, 2, "error: unexpected argument 'Sales' found"},
        {"option without value", {"page", "Sales.Home", "--type"}, {}, 2, "error: a value is required for '--type <KIND>'"},
        {"injected failure", {"dm", "-f", "json"}, {{"QAP_SAMPLE_FAIL_COMMAND", "usage, dm"}, {"QAP_SAMPLE_FAIL_STDERR", "error: the model is locked"}, {"QAP_SAMPLE_FAIL_CODE", "3"}}, 3, "error: the model is locked"},
        {"injected failure by prefix", {"plan", "list", "--check", "-f", "json"}, {{"QAP_SAMPLE_FAIL_COMMAND", "plan list"}}, 1, "error: injected failure"},
        {"failure of another command", {"tree"}, {{"QAP_SAMPLE_FAIL_COMMAND", "plan list"}}, 0, ""},
        {"korvane missing", {"tree"}, {{"QAP_SAMPLE_NO_KORVANE", "1"}}, 1, "error: korvane was not found"},
        {"korvane not needed", {"plan", "list", "-f", "json"}, {{"QAP_SAMPLE_NO_KORVANE", "1"}}, 0, ""},
        {"korvane path missing", {"tree", "--korvane", "/nowhere/korvane"}, {}, 1, "error: korvane was not found at /nowhere/korvane"},
        {"not JSON", {"tree"}, {{"QAP_SAMPLE_NOT_JSON", "1"}}, 0, "", "korvane 0.9"},
        {"schema 2", {"tree"}, {{"QAP_SAMPLE_SCHEMA_VERSION", "2"}}, 0, "", "{\"schemaVersion\":2,\"modules\""},
        {"schema missing", {"tree"}, {{"QAP_SAMPLE_SCHEMA_VERSION", "none"}}, 0, "", "{\"modules\""},
        {"switch for another command", {"tree"}, {{"QAP_SAMPLE_SCHEMA_VERSION", "2"}, {"QAP_SAMPLE_ONLY", "dm"}}, 0, "", "{\"schemaVersion\":1,"},
        {"unknown flow", {"mf", "Sales.Nothing", "-f", "json"}, {}, 1, "error: there is no microflow or nanoflow Sales.Nothing"},
        {"unreadable flow", {"mf", "Inventory.ACT_Legacy_Sync", "-f", "json"}, {}, 1, "error: korvane could not read Inventory.ACT_Legacy_Sync"},
        {"wrong page kind", {"page", "Sales.Home", "--type", "snippet"}, {}, 1, "error: Sales.Home is a page, not a snippet"},
        {"document type without a view", {"doc", "Sales.WF_OrderApproval", "--type", "workflow"}, {}, 1, "error: qap doc cannot show documents of type workflow"},
    };
    for (const auto& c : cases) {
        // The run appends -p and the project path after the row's own arguments. The row ending in
        // --type therefore really sends "--type -p <path>", and -p must not be taken as the
        // missing value.
        const auto run = sample.run(c.args, c.env);
        EXPECT_EQ(run.code, c.code) << c.what << ": " << run.err;
        EXPECT_TRUE(run.err.starts_with(c.err)) << c.what << ": " << run.err;
        // A failing command must print nothing on standard output, even when its code and error
        // text are right.
        if (c.code != 0) EXPECT_TRUE(run.out.empty()) << c.what;
        EXPECT_TRUE(run.out.starts_with(c.out)) << c.what << ": " << run.out.substr(0, 80);
    }
}

TEST(QapFailures, ProjectMissingOrNotGiven) {
    SampleCopy sample;
    // Called directly because sample.run would add the -p that this case leaves out.
    const auto noProject = runQap({"tree"}, sample.env());
    EXPECT_EQ(noProject.code, 2);
    EXPECT_EQ(noProject.err, "error: no project given: pass the project's .mpr file with -p <path>\n");
    const auto missing = runQap({"tree", "-p", "/no/such/App.mpr"}, sample.env());
    EXPECT_EQ(missing.err, "error: the project /no/such/App.mpr does not exist\n");
    // This file exists in the copy, so the refusal is about the kind of file and not about a
    // missing path.
    const auto notMpr = runQap({"tree", "-p", (sample.folder() / "mprcontents/app.json").string()}, sample.env());
    EXPECT_TRUE(notMpr.err.ends_with("is not a Mendix project file: pass the .mpr file with -p\n")) << notMpr.err;
    // Log-out and the status check need no project.
    EXPECT_EQ(runQap({"logout"}, sample.env()).code, 0);
}

TEST(QapFailures, DelayWaitsBeforeAnswering) {
    SampleCopy sample;
    const auto started = std::chrono::steady_clock::now();
    const auto run = sample.run({"tree"}, {{"QAP_SAMPLE_DELAY_MS", "300"}});
    EXPECT_EQ(run.code, 0);
    // Only a lower bound is checked, since process start and machine load add an unpredictable
    // amount on top of the 300 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
}

TEST(QapFailures, LogRecordsEachCommandLine) {
    SampleCopy sample;
    const auto log = (sample.root() / "qap.log").string();
    sample.run({"tree"}, {{"QAP_SAMPLE_LOG", log}});
    runQap({"login", "--status"}, sample.env({{"QAP_SAMPLE_LOG", log}}));
    const auto text = qap::readFile(log).value_or("");
    // The log holds one JSON object per line, so the text up to the first newline parses alone.
    // The second run must append to the file, or this entry would be lost.
    const auto first = qap::Json::parse(text.substr(0, text.find('\n')));
    EXPECT_EQ(first["args"], qap::Json::array({"tree", "-p", sample.mpr()}));
    EXPECT_NE(text.find("{\"args\":[\"login\",\"--status\"]}\n"), std::string::npos) << text;
}

}  // namespace
