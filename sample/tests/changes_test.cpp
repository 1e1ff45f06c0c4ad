// Changes are written to the project's data files and show in the next read.
#include <gtest/gtest.h>

#include <thread>

#include "files.hpp"
#include "run_qap.hpp"

namespace {

using qap::Json;

// Gives a copy of the first object in the list whose string field equals the value, so the result
// outlives a temporary list passed in. A null list has nothing to iterate and ends in the null
// return like a list without a match.
Json find(const Json& list, const char* key, const std::string& value) {
    // value(key, Json()) yields null for an absent key, so is_string() stops the test before
    // item[key]. That order matters: operator[] on a const object needs the key to exist.
    for (const auto& item : list)
        if (item.value(key, Json()).is_string() && item[key] == value) return item;
    // Callers index straight into the result. On this non-const temporary, ["rules"] turns null
    // into an object and yields null, so a missing item shows up as a failed expectation and not
    // as a crash.
    return Json();
}

// Runs the security command anew at each call, so the result shows what was stored by earlier
// commands, independent of what those commands answered.
Json securityModule(const SampleCopy& sample, const std::string& module) {
    return find(sample.run({"security"}).json()["modules"], "module", module);
}

// The module is the part before the first dot: "Sales.Payment" is looked up in module "Sales". The
// result is a snapshot, so a test has to call this again after a change to see its effect.
Json entityRules(const SampleCopy& sample, const std::string& entity) {
    return find(securityModule(sample, entity.substr(0, entity.find('.')))["entities"], "qualifiedName", entity)["rules"];
}

// ASSERT_EQ returns from the function it stands in, which must therefore be void. A failure here
// is recorded with the error output, but the calling test goes on with its next line.
void expectOk(const Run& run) { ASSERT_EQ(run.code, 0) << run.err; }

TEST(QapChanges, DocumentAccessIsGivenAndTaken) {
    SampleCopy sample;
    const auto granted = sample.run({"security", "--grant", "Sales.Invoice_Overview", "Sales.SalesRep"});
    expectOk(granted);
    // Kept as a named copy so that begin() and end() below come from the same array; iterators of
    // two separately parsed answers could not be compared.
    const auto answered = granted.json()["document"]["roles"];
    EXPECT_NE(std::find(answered.begin(), answered.end(), "Sales.SalesRep"), answered.end());
    // The command's own answer was checked above; this reads the roles again through a new run,
    // which proves that the grant was stored. The variable is reused for the reading after the
    // revoke.
    auto roles = find(securityModule(sample, "Sales")["documents"], "qualifiedName", "Sales.Invoice_Overview")["roles"];
    EXPECT_NE(std::find(roles.begin(), roles.end(), "Sales.SalesRep"), roles.end());
    expectOk(sample.run({"security", "--revoke", "Sales.Invoice_Overview", "Sales.SalesRep"}));
    roles = find(securityModule(sample, "Sales")["documents"], "qualifiedName", "Sales.Invoice_Overview")["roles"];
    EXPECT_EQ(std::find(roles.begin(), roles.end(), "Sales.SalesRep"), roles.end());
    // Who may call a published API flow cannot be read, so it cannot be changed either.
    const auto refused = sample.run({"security", "--grant", "Sales.API_GetOrder", "Sales.SalesRep"});
    // Any nonzero code will do here, while the code checks for refused commands elsewhere in these
    // tests require exactly 1. The message is compared by its beginning, which leaves the wording
    // of the reason open.
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(refused.err.starts_with("error: cannot change who may use Sales.API_GetOrder")) << refused.err;
}

TEST(QapChanges, EntityAccessStepsChangeTheRuleOfExactlyTheirRoles) {
    SampleCopy sample;
    // A role without a rule: read first, then write, as the view sends it; an XPath names the rule.
    expectOk(sample.run({"security", "--grant-entity", "Sales.Payment", "Sales.Viewer", "read", "--where", "[Amount > 0]"}));
    // The same role and the same XPath as in the read step must lead to the rule that step made.
    // If write started a rule of its own, the size check below would see 2.
    expectOk(sample.run({"security", "--grant-entity", "Sales.Payment", "Sales.Viewer", "write", "--where", "[Amount > 0]"}));
    auto rules = entityRules(sample, "Sales.Payment");
    // Has to be an ASSERT, as the lines below index rules[0] and mean nothing without exactly one
    // rule.
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0]["xpath"], "[Amount > 0]");
    EXPECT_TRUE(rules[0]["read"].get<bool>() && rules[0]["write"].get<bool>());
    EXPECT_EQ(find(rules[0]["members"], "name", "Amount")["access"], "ReadWrite");

    // Three steps on single members, read back together. Amount had ReadWrite and loses write,
    // leaving ReadOnly. Reference loses read and ends at None, so write does not stay behind
    // alone. The association already had ReadWrite, and granting read does not lower it.
    expectOk(sample.run({"security", "--revoke-entity", "Sales.Payment", "Sales.Viewer", "write:Amount"}));
    expectOk(sample.run({"security", "--revoke-entity", "Sales.Payment", "Sales.Viewer", "read:Reference"}));
    expectOk(sample.run({"security", "--grant-entity", "Sales.Payment", "Sales.Viewer", "read:Sales.Payment_Invoice"}));
    rules = entityRules(sample, "Sales.Payment");
    EXPECT_EQ(find(rules[0]["members"], "name", "Amount")["access"], "ReadOnly");
    EXPECT_EQ(find(rules[0]["members"], "name", "Reference")["access"], "None");
    EXPECT_EQ(find(rules[0]["members"], "name", "Sales.Payment_Invoice")["access"], "ReadWrite");

    // A shared rule is found by all its roles; taking "all" removes it, leaving the other rules.
    const auto before = entityRules(sample, "Sales.Order").size();
    const auto removed = sample.run({"security", "--revoke-entity", "Sales.Order", "Sales.Viewer,Sales.SalesRep", "all"});
    expectOk(removed);
    EXPECT_EQ(removed.json()["entity"]["rules"].size(), before - 1);
    EXPECT_EQ(entityRules(sample, "Sales.Order").size(), before - 1);

    // Four ways to be refused: a role of another module, an unknown member, a revoke for a role
    // that the steps above gave nothing, and an unknown right. A new row needs five arguments,
    // because the failure text reads bad[3] and bad[4].
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"security", "--grant-entity", "Sales.Payment", "Inventory.Clerk", "read"},
             {"security", "--grant-entity", "Sales.Payment", "Sales.Viewer", "read:NoSuchMember"},
             {"security", "--revoke-entity", "Sales.Payment", "Sales.Administrator", "read"},
             {"security", "--grant-entity", "Sales.Payment", "Sales.Viewer", "fly"}}) {
        const auto run = sample.run(bad);
        EXPECT_EQ(run.code, 1) << bad[3] << " " << bad[4];
        EXPECT_TRUE(run.err.starts_with("error: ")) << run.err;
    }
}

TEST(QapChanges, AppSecuritySettingsAndModuleRoles) {
    SampleCopy sample;
    // The value is typed in lower case and read back as "Prototype", so the command stores its own
    // spelling. In the same way the texts "true" and "false" come back as JSON booleans.
    expectOk(sample.run({"app-security", "--set", "SecurityLevel", "prototype"}));
    expectOk(sample.run({"app-security", "--set", "StrictMode", "true"}));
    expectOk(sample.run({"app-security", "--set", "GuestUserRole", "Support"}));
    // Comes after the guest role is set, so the checks below also show that switching guest access
    // off keeps "Support" as the guest role.
    expectOk(sample.run({"app-security", "--set", "EnableGuestAccess", "false"}));
    expectOk(sample.run({"app-security", "--grant-role", "Support", "Sales.Auditor"}));
    expectOk(sample.run({"app-security", "--revoke-role", "Manager", "Reporting.Analyst"}));
    const auto app = sample.run({"app-security"}).json();
    EXPECT_EQ(app["securityLevel"], "Prototype");
    EXPECT_EQ(app["strictMode"], true);
    EXPECT_EQ(app["guestUserRole"], "Support");
    EXPECT_EQ(app["guestAccess"], false);
    // Compares the whole array: Support must hold Sales.Auditor and nothing else. For Manager,
    // below, just the absence of the revoked role is checked, so its other roles may change in the
    // sample.
    EXPECT_EQ(find(app["userRoles"], "name", "Support")["moduleRoles"], Json::array({"Sales.Auditor"}));
    const auto manager = find(app["userRoles"], "name", "Manager")["moduleRoles"];
    EXPECT_EQ(std::find(manager.begin(), manager.end(), "Reporting.Analyst"), manager.end());
    // First a known setting with an unknown value, then an unknown setting.
    EXPECT_EQ(sample.run({"app-security", "--set", "SecurityLevel", "maybe"}).code, 1);
    EXPECT_EQ(sample.run({"app-security", "--set", "Colour", "blue"}).code, 1);
}

TEST(QapChanges, DemoUsersAreAddedChangedAndDropped) {
    SampleCopy sample;
    // The password is handed over apart from the arguments, as a line ending in a newline. The
    // demo_nopass case below leaves it out and must fail.
    expectOk(sample.run({"demo-users", "--add", "demo_support", "--roles", "Support,Guest"}, {}, "Secret-Pass-1\n"));
    auto users = find(sample.run({"app-security"}).json()["userRoles"], "name", "Support")["demoUsers"];
    EXPECT_EQ(users, Json::array({"demo_support"}));
    // Differs from the existing user in case alone, so names are compared without regard to case.
    // The message repeats the name as it was typed, not as it is stored.
    const auto duplicate = sample.run({"demo-users", "--add", "DEMO_SUPPORT", "--roles", "Support"}, {}, "x\n");
    EXPECT_EQ(duplicate.err, "error: there already is a demo user named DEMO_SUPPORT\n");
    EXPECT_EQ(sample.run({"demo-users", "--add", "demo two", "--roles", "Support"}, {}, "x\n").code, 1);
    EXPECT_EQ(sample.run({"demo-users", "--add", "demo_nopass", "--roles", "Support"}).code, 1);
    // --roles replaces the whole set. The user had Support and Guest and now has Manager, so
    // Manager lists 2 demo users, one of them from the sample, and Support lists none. The
    // password change that follows must leave these roles alone.
    expectOk(sample.run({"demo-users", "--change", "demo_support", "--roles", "Manager"}));
    expectOk(sample.run({"demo-users", "--password", "demo_support"}, {}, "Another-Pass-2\n"));
    const auto app = sample.run({"app-security"}).json();
    EXPECT_EQ(find(app["userRoles"], "name", "Manager")["demoUsers"].size(), 2u);
    EXPECT_TRUE(find(app["userRoles"], "name", "Support")["demoUsers"].empty());
    expectOk(sample.run({"demo-users", "--drop", "demo_support"}));
    EXPECT_EQ(find(sample.run({"app-security"}).json()["userRoles"], "name", "Manager")["demoUsers"].size(), 1u);
}

TEST(QapChanges, ChangesAtTheSameTimeAreAllKept) {
    SampleCopy sample;
    std::vector<std::thread> runs;
    // Sized before the threads start, so each thread writes an element of its own and nothing is
    // reallocated. The -1 would remain visible for a run that never stored its code.
    std::vector<int> codes(8, -1);
    // i is captured by value because the loop changes it while threads are running; the rest is
    // shared by reference and has to outlive them, which the joins below ensure.
    for (int i = 0; i < 8; ++i)
        runs.emplace_back([&, i] {
            codes[i] = sample.run({"demo-users", "--add", "demo_parallel" + std::to_string(i), "--roles", "Guest"}, {}, "Pass-word-1\n").code;
        });
    for (auto& run : runs) run.join();
    EXPECT_EQ(codes, std::vector<int>(8, 0));
    // Exit codes of 0 do not prove that the changes survived. Had two runs read the same state and
    // written one after the other, a user would be lost and the count would be below 8.
    EXPECT_EQ(find(sample.run({"app-security"}).json()["userRoles"], "name", "Guest")["demoUsers"].size(), 8u);
}

TEST(QapChanges, PlansArchiveOnlyWhenCompleteUnlessForced) {
    SampleCopy sample;
    // The story is typed in lower case and still finds S-107. The refusal must also leave the plan
    // where it was, which the check for the file shows.
    const auto refused = sample.run({"plan", "archive", "s-107", "-f", "json"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.find("not complete: 1 of 7 items are done") != std::string::npos) << refused.err;
    EXPECT_TRUE(std::filesystem::exists(sample.folder() / ".qap/plans/S-107.md"));
    const auto done = sample.run({"plan", "archive", "S-104", "-f", "json"});
    expectOk(done);
    EXPECT_EQ(done.json()["plan"]["file"], ".qap/plans/archive/S-104.md");
    expectOk(sample.run({"plan", "archive", "S-107", "-f", "json", "--force"}));
    std::set<std::string> archived, active;
    // Both answers get a name because the loops below iterate over a part of them; iterating over
    // a member of a temporary would leave the loop with a dangling reference.
    const auto archivedPlans = sample.run({"plan", "list", "--archived", "-f", "json"}).json();
    const auto activePlans = sample.run({"plan", "list", "-f", "json"}).json();
    for (const auto& plan : archivedPlans["plans"]) archived.insert(plan["story"]);
    for (const auto& plan : activePlans["plans"]) active.insert(plan["story"]);
    // S-98 was not archived by this test, so it comes from the sample. Sets make the comparison
    // independent of the order in which plans are listed.
    EXPECT_EQ(archived, (std::set<std::string>{"S-104", "S-107", "S-98"}));
    EXPECT_EQ(active, (std::set<std::string>{"S-112", "S-115"}));
    // --force lifts the demand that a plan be complete, yet an id that climbs out of the plans
    // folder is still refused.
    EXPECT_EQ(sample.run({"plan", "archive", "../mprcontents/app", "-f", "json", "--force"}).code, 1);
}

TEST(QapChanges, AnnotationsAreAddedToTheirStoryFile) {
    SampleCopy sample;
    // The application puts a space before a text that begins with "-".
    const auto added = sample.run({"annotation", "add", " step:Sales.ACT_Order_Submit#s7 \"Mark the \\\"order\\\" as submitted\"",
                                   " -- check the status first", "--story", "S-101", "--tag", "FIXME", "-f", "json"});
    expectOk(added);
    const auto answer = added.json();
    EXPECT_EQ(answer["annotation"]["id"], "A7");
    EXPECT_EQ(answer["file"], ".qap/annotations/S-101.json");
    EXPECT_EQ(answer["annotation"]["target"]["hint"], "Mark the \"order\" as submitted");
    EXPECT_EQ(answer["annotation"]["text"], "-- check the status first");
    // With --no-resolve the list gives the stored fields without looking up targets; the later
    // list without that flag adds "resolved".
    const auto list = sample.run({"annotation", "list", "--no-resolve", "-f", "json"}).json()["annotations"];
    const auto stored = find(list, "id", "A7");
    EXPECT_EQ(stored["story"], "S-101");
    EXPECT_EQ(stored["author"], "tester");
    // The time differs from run to run, so its length is all that is compared.
    EXPECT_EQ(stored["created"].get<std::string>().size(), 20u);
    const auto resolved = find(sample.run({"annotation", "list", "-f", "json"}).json()["annotations"], "id", "A7");
    EXPECT_EQ(resolved["resolved"], false);  // its hint is not the step's caption
    EXPECT_EQ(sample.run({"annotation", "add", "not a reference", "text", "-f", "json"}).code, 1);
    EXPECT_EQ(sample.run({"annotation", "add", "entity:Sales.Order", "text", "--story", "../../x", "-f", "json"}).code, 1);
}

TEST(QapChanges, StoriesChangeWithTheStoryFlags) {
    SampleCopy sample;
    // Values may be typed loosely and are stored in one spelling: "in progress" becomes "In
    // progress" and "next-sprint" becomes "NextSprint". --add-task may be repeated.
    const auto changed = sample.portal({"story", "S-102", "--set-status", "in progress", "--set-title", "Invoices ignore discounts",
                                        "--set-description", "Seen with SPRING10.", "--set-points", "5", "--set-type", "feature",
                                        "--set-level", "next-sprint", "--add-task", "Write a test", "--add-task", "Fix the total"});
    expectOk(changed);
    const auto answer = changed.json();
    EXPECT_EQ(answer["story"]["status"], "In progress");
    EXPECT_EQ(answer["story"]["storyType"], "Feature");
    EXPECT_EQ(answer["story"]["storyLevel"], "NextSprint");
    // One task from the sample plus the two added here. New tasks go to the end in the order
    // given, which puts "Fix the total" at index 2.
    EXPECT_EQ(answer["story"]["numberOfTasks"], 3);
    EXPECT_EQ(answer["tasks"][2]["title"], "Fix the total");
    EXPECT_TRUE(answer.contains("message"));
    const auto again = find(sample.portal({"story", "--all"}).json()["stories"], "storyId", "S-102");
    EXPECT_EQ(again["title"], "Invoices ignore discounts");
    EXPECT_EQ(again["storyPoints"], 5);

    const auto created = sample.portal({"story", "--create", "Print a packing slip", "--set-type", "bug", "--set-level", "active", "--set-points", "2"});
    expectOk(created);
    EXPECT_EQ(created.json()["story"]["storyId"], "S-118");
    EXPECT_EQ(created.json()["story"]["storyLevel"], "Active");
    EXPECT_EQ(created.json()["story"]["status"], "To do");
    for (const auto& bad : std::vector<std::string>{"--set-points=2.5", "--set-status=Someday", "--set-level=soon", "--set-type=Epic"}) {
        // Splits at the equals sign, so "--set-points=2.5" is sent as the two arguments
        // "--set-points" and "2.5". The joined form serves the table and the failure text.
        const auto flag = bad.substr(0, bad.find('='));
        EXPECT_EQ(sample.portal({"story", "S-101", flag, bad.substr(bad.find('=') + 1)}).code, 1) << bad;
    }
}

TEST(QapChanges, EpicsAreCreatedChangedAndDeleted) {
    SampleCopy sample;
    const auto created = sample.portal({"epic", "--create", "Mobile app", "--set-objective", "Orders on the road."});
    expectOk(created);
    EXPECT_EQ(find(created.json()["epics"], "epicId", "E-5")["objective"], "Orders on the road.");
    expectOk(sample.portal({"epic", "E-5", "--set-name", "Mobile ordering"}));
    EXPECT_EQ(find(sample.portal({"epic"}).json()["epics"], "epicId", "E-5")["name"], "Mobile ordering");
    const auto deleted = sample.portal({"epic", "E-1", "--delete"});
    expectOk(deleted);
    // find gives null when nothing matches, which here means that the deleted epic has left the
    // list in the answer.
    EXPECT_TRUE(find(deleted.json()["epics"], "epicId", "E-1").is_null());
    EXPECT_FALSE(find(sample.portal({"story", "--all"}).json()["stories"], "storyId", "S-101").contains("epicId"));
}

TEST(QapChanges, FeedbackStatusAndFiles) {
    SampleCopy sample;
    const auto closed = sample.portal({"feedback", "3f6b2c1e-8a4d-4f0b-9c2e-1d7a5b6c8e01", "--set-status", "Closed"});
    expectOk(closed);
    EXPECT_TRUE(closed.json()["item"].contains("closedDate"));
    // The plain list leaves out closed items. The line after finds the same item with --all, so it
    // was filtered and not deleted.
    EXPECT_TRUE(find(sample.portal({"feedback"}).json()["items"], "uuid", "3f6b2c1e-8a4d-4f0b-9c2e-1d7a5b6c8e01").is_null());
    EXPECT_FALSE(find(sample.portal({"feedback", "--all"}).json()["items"], "uuid", "3f6b2c1e-8a4d-4f0b-9c2e-1d7a5b6c8e01").is_null());

    const auto folder = sample.root() / "feedback files";
    const auto fetched = sample.portal({"feedback", "3f6b2c1e-8a4d-4f0b-9c2e-1d7a5b6c8e01", "--files", folder.string()});
    expectOk(fetched);
    const auto files = fetched.json()["item"]["files"];
    // files is const, and indexing a const array past its end is undefined, so files[0] below
    // relies on this ASSERT.
    ASSERT_EQ(files.size(), 2u);
    for (const auto& file : files) {
        const std::filesystem::path path = file.get<std::string>();
        EXPECT_TRUE(path.is_absolute());
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        // Each file lies exactly one level down, in a subfolder of the folder asked for, so the
        // folder is the parent of its parent.
        EXPECT_EQ(path.parent_path().parent_path(), folder);
    }
    EXPECT_TRUE(files[0].get<std::string>().ends_with("-screenshot.png"));
}

TEST(QapChanges, WritesLeaveNoTemporaryFilesAndKeepTheRepositoryUnchanged) {
    SampleCopy sample;
    expectOk(sample.run({"app-security", "--set", "StrictMode", "true"}));
    expectOk(sample.run({"security", "--grant", "Sales.Home", "Sales.Auditor"}));
    // Looks through the copy after both commands have ended, one changing an app setting and one a
    // document's roles. The search covers the full path, so a directory with such a name counts
    // too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sample.folder()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    EXPECT_EQ(sample.run({"app-security"}).json()["strictMode"], true);
    // Reads the source project, not the copy. It must still say false while the copy says true, so
    // strictMode has to stay false in the sample for this check to tell the two apart.
    const auto original = qap::Json::parse(*qap::readFile(std::filesystem::path(QAP_SAMPLE_PROJECT) / "mprcontents/app.json"));
    EXPECT_EQ(original["security"]["strictMode"], false);
}

}  // namespace
