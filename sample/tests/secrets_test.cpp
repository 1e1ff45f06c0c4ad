// Secrets arrive on standard input, are kept only as hashes and never appear in any output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "files.hpp"
#include "run_qap.hpp"
#include "secrets.hpp"

namespace {

using qap::Json;

// Every file under the folder, read whole, joined.
std::string everything(const std::filesystem::path& folder) {
    // Files are joined in whatever order the iterator gives, which is enough for searching. A file
    // that can't be read adds nothing.
    std::string out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) out += qap::readFile(entry.path()).value_or("");
    return out;
}

TEST(QapSecrets, DemoUserPasswordsAreStoredOnlyAsHashes) {
    SampleCopy sample;
    const std::string password = "Very-Secret-Demo-7f3a";
    // The log lies under the copy's root, so the search through everything below covers it along
    // with the project and the home folder.
    const auto log = (sample.root() / "log.jsonl").string();
    const auto added = sample.run({"demo-users", "--add", "demo_hash", "--roles", "Guest"}, {{"QAP_SAMPLE_LOG", log}}, password + "\n");
    ASSERT_EQ(added.code, 0) << added.err;
    EXPECT_EQ(added.out.find(password), std::string::npos);
    EXPECT_EQ(everything(sample.root()).find(password), std::string::npos);
    const auto app = Json::parse(*qap::readFile(sample.folder() / "mprcontents/app.json"));
    // Stays null if the user was not added, so there is then no stored record to verify against.
    Json record;
    for (const auto& user : app["security"]["demoUsers"])
        if (user["name"] == "demo_hash") record = user["password"];
    // The password was sent with a trailing newline but verifies without it, so the line ending
    // must be stripped before hashing.
    EXPECT_TRUE(qap::verifyPassword(password, record));
    EXPECT_FALSE(qap::verifyPassword(password + "x", record));
    // The log holds the command line, which never carries the password.
    EXPECT_NE(qap::readFile(log).value_or("").find("demo_hash"), std::string::npos);
}

TEST(QapSecrets, LoginKeepsATokenHashOnlyTheUserCanRead) {
    SampleCopy sample;
    const std::string token = "pat_9f8e7d6c5b4a39281716";
    // Every run given this environment shares one configuration folder, which is how the login,
    // status and logout steps below see each other's effect. Their order matters.
    const auto env = sample.env();
    EXPECT_EQ(runQap({"login", "--status"}, env).json()["token"], "");
    const auto login = runQap({"login", "-p", sample.mpr()}, env, token + "\n");
    ASSERT_EQ(login.code, 0) << login.err;
    EXPECT_NE(login.out.find("\nEpics: the token works\nFeedback: the token works\n"), std::string::npos) << login.out;
    EXPECT_EQ((login.out + login.err).find(token), std::string::npos);
    EXPECT_EQ(everything(sample.root()).find(token), std::string::npos);

    const auto status = runQap({"login", "--status"}, env).json();
    EXPECT_EQ(status["token"], "store");
    EXPECT_EQ(status["variable"], "MENDIX_TOKEN");
    const auto file = std::filesystem::path(status["store"].get<std::string>());
    EXPECT_EQ(file.parent_path().parent_path(), std::filesystem::path(sample.configHome()));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: exactly read and write for the
    // owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(::stat(file.parent_path().c_str(), &info), 0);
    // For the folder only the group and other bits must be clear, so 0700 passes and 0750 fails.
    EXPECT_EQ(info.st_mode & 0077, 0u);
    EXPECT_NE(qap::readFile(file).value_or("").find(qap::sha256Hex(token)), std::string::npos);

    // A token is still stored at this point, so this shows that the environment variable takes
    // precedence over the store.
    EXPECT_EQ(runQap({"login", "--status"}, sample.env({{"MENDIX_TOKEN", "pat_from_the_environment_1"}})).json()["token"], "variable");
    EXPECT_EQ(sample.run({"story", "--all"}).code, 0);  // the stored token opens the Portal

    const auto logout = runQap({"logout"}, env);
    EXPECT_EQ(logout.code, 0);
    EXPECT_TRUE(logout.out.starts_with("Removed the personal access token from "));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(runQap({"login", "--status"}, env).json()["token"], "");
    // The same command succeeded before logout. Now its error has to mention the token.
    const auto refused = sample.run({"story", "--all"});
    EXPECT_NE(refused.err.find("token"), std::string::npos) << refused.err;
}

TEST(QapSecrets, LoginRefusesWhatIsNoToken) {
    SampleCopy sample;
    for (const std::string input : {"", "\n", "has a space inside it\n", "short\n", "semi;colons;are;not;tokens;here\n"}) {
        const auto run = runQap({"login"}, sample.env(), input);
        EXPECT_EQ(run.code, 1) << input;
        EXPECT_TRUE(run.err.starts_with("error: ")) << run.err;
        // Inputs of at most one character are skipped because nothing is left once the newline is
        // cut off, and an empty search text is found at position 0, which would fail the check.
        // For "short\n" the search is for "short".
        if (input.size() > 1) EXPECT_EQ(run.err.find(input.substr(0, input.size() - 1)), std::string::npos);
    }
    // None of the refused logins may leave even the folder behind. This has to come before the
    // next login, which uses the same configuration home.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(sample.configHome()) / "qap-sample"));
    const auto missingScope = runQap({"login", "-p", sample.mpr()}, sample.env({{"QAP_SAMPLE_MISSING_SCOPE", "feedback"}}),
                                     "pat_9f8e7d6c5b4a39281716\n");
    EXPECT_NE(missingScope.out.find("Feedback: the token lacks the scopes mx:feedback:read and mx:feedback:write"), std::string::npos);
}

}  // namespace
