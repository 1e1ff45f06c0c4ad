// Every command line of the application's query table answers with the fields its views read.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "run_qap.hpp"

namespace {

using qap::Json;

// One row of the table: a command line and what its answer must contain. A row that ends after the
// fields goes through sample.run; a closing true sends it through sample.portal.
struct Query {
    std::vector<std::string> args;
    std::vector<std::string> fields;  // JSON pointers that must be present
    bool portal = false;
};

// The table is a local static, so it is built at the first call and then shared by reference. A
// new row is picked up by the test loop without further changes.
const std::vector<Query>& queries() {
    // The numbers in the pointers are array positions, so they depend on the order of the sample's
    // data. "/flows/0/connections/8/error" needs the ninth connection of the first flow to carry
    // an error, and "/statuses/3" needs at least four statuses. Reordering the sample can break a
    // row although the command still works.
    static const std::vector<Query> table = {
        {{"tree"}, {"/modules/0/name", "/modules/0/origin", "/modules/0/children/0/type", "/modules/0/children/0/qualifiedName",
                    "/modules/0/children/0/children/0/name", "/modules/4/source"}},
        {{"dm", "-f", "json"}, {"/modules/0/origin", "/entities/0/qualifiedName", "/entities/0/module", "/entities/0/kind",
                                "/entities/0/documentation", "/entities/0/attributes/0/type", "/entities/0/attributes/0/required",
                                "/entities/0/attributes/0/unique", "/entities/0/attributes/0/calculated",
                                "/entities/0/eventHandlers/0/raiseError", "/entities/0/source", "/enumerations/0/values/0/caption",
                                "/associations/0/from", "/associations/0/to", "/associations/0/type", "/associations/0/owner"}},
        {{"usage"}, {"/flows/0/qualifiedName", "/flows/0/kind", "/flows/0/entities/0/name", "/flows/0/entities/0/uses/0", "/failed/0"}},
        {{"mf", "--list", "-f", "json"}, {"/flows/0/origin", "/flows/0/name", "/flows/0/module", "/flows/0/folder", "/flows/0/excluded",
                                          "/flows/0/kind", "/flows/0/qualifiedName"}},
        {{"mf", "Sales.ACT_Order_Submit", "-f", "json"},
         {"/flows/0/qualifiedName", "/flows/0/folder", "/flows/0/excluded", "/flows/0/parameters/0/layout", "/flows/0/returns",
          "/flows/0/source", "/flows/0/steps/0/layout/x", "/flows/0/steps/1/category", "/flows/0/steps/1/activity",
          "/flows/0/steps/1/action", "/flows/0/steps/1/values/0/name", "/flows/0/steps/1/output", "/flows/0/steps/1/color",
          "/flows/0/steps/1/parent", "/flows/0/steps/1/disabled", "/flows/0/steps/1/technical", "/flows/0/steps/1/calls",
          "/flows/0/steps/1/entities/0", "/flows/0/steps/1/source", "/flows/0/connections/0/from", "/flows/0/connections/2/label",
          "/flows/0/connections/2/layout/curve/3", "/flows/0/connections/8/error", "/flows/0/notes/0/attachedTo/0"}},
        {{"page", "--list"}, {"/pages/0/origin", "/pages/0/kind", "/pages/0/qualifiedName", "/pages/0/folder"}},
        {{"page", "Sales.Order_NewEdit", "--type", "page"},
         {"/pages/0/layout", "/pages/0/title", "/pages/0/parameters/0/type", "/pages/0/properties", "/pages/0/roles/0",
          "/pages/0/source", "/pages/0/widgets/0/id", "/pages/0/widgets/0/type", "/pages/0/widgets/0/widgetId",
          "/pages/0/widgets/0/name", "/pages/0/widgets/0/properties", "/pages/0/widgets/0/opens", "/pages/0/widgets/0/entities",
          "/pages/0/widgets/0/partial", "/pages/0/widgets/0/children/0/properties/0/value", "/pages/0/widgets/0/source"}},
        {{"page", "Sales.SalesLayout", "--type", "layout"}, {"/pages/0/layout", "/pages/0/widgets/0/children/1/name"}},
        {{"page", "Atlas_Core.Card_Action", "--type", "buildingblock"}, {"/pages/0/widgets/0/children/0/children/0/children/0/properties"}},
        {{"doc", "Sales.OrderAPI", "--type", "publishedrestservice"},
         {"/document/qualifiedName", "/document/type", "/document/properties/0/name", "/document/parameters", "/document/mapping",
          "/document/resources/0/operations/0/method", "/document/resources/0/operations/0/url",
          "/document/resources/0/operations/0/microflow", "/document/resources/0/operations/0/notes", "/document/roles/0",
          "/document/links/0/type", "/document/code", "/document/source"}},
        {{"doc", "Sales.EXP_Invoice", "--type", "exportmapping"}, {"/document/mapping/0/entity", "/document/mapping/0/children/0/text"}},
        {{"doc", "CommunityCommons.RandomString", "--type", "javaaction"}, {"/document/parameters/0/documentation", "/document/code/0/title"}},
        {{"security"}, {"/project", "/modules/0/module", "/modules/0/origin", "/modules/0/roles/0/qualifiedName",
                        "/modules/0/roles/0/description", "/modules/0/documents/0/type", "/modules/0/documents/0/excluded",
                        "/modules/0/documents/0/roles", "/modules/0/entities/0/rules/0/roles/0", "/modules/0/entities/0/rules/0/create",
                        "/modules/0/entities/0/rules/0/xpath", "/modules/0/entities/0/rules/0/defaultMemberAccess",
                        "/modules/0/entities/0/rules/0/members/0/access"}},
        {{"app-security"}, {"/project", "/securityLevel", "/strictMode", "/demoUsersEnabled", "/guestAccess", "/guestUserRole",
                            "/adminUserRole", "/userRoles/0/manageAll", "/userRoles/0/moduleRoles/0", "/userRoles/0/demoUsers/0",
                            "/moduleRoles/0/qualifiedName", "/moduleRoles/0/module", "/moduleRoles/0/description",
                            "/moduleRoles/0/pages/0", "/moduleRoles/0/microflows/0", "/moduleRoles/0/entities/0", "/modules/0/origin"}},
        {{"plan", "list", "-f", "json"}, {"/plans/0/story", "/plans/0/title", "/plans/0/items/0/text", "/plans/0/items/0/line",
                                          "/plans/0/items/0/refs/0/kind", "/plans/0/items/0/refs/0/name"}},
        {{"plan", "list", "--archived", "-f", "json"}, {"/plans/0/story", "/plans/0/file", "/plans/0/relatedStories", "/plans/0/items/0/refs/0/name"}},
        {{"plan", "list", "--check", "-f", "json"}, {"/plans/0/file", "/plans/0/relatedStories/0", "/plans/0/complete", "/plans/0/itemsDone",
                                                     "/plans/0/itemsTotal", "/plans/0/items/0/section", "/plans/0/items/0/done",
                                                     "/plans/0/items/0/refs/0/status", "/plans/0/items/0/refs/0/text",
                                                     "/plans/0/items/0/refs/0/ref/kind"}},
        {{"annotation", "list", "--no-resolve", "-f", "json"}, {"/annotations/0/target/kind", "/annotations/0/text", "/annotations/0/tag",
                                                                "/annotations/0/story", "/annotations/0/author", "/annotations/0/created"}},
        {{"story", "--all"}, {"/app", "/stories/0/storyId", "/stories/0/title", "/stories/0/status", "/stories/0/storyType",
                              "/stories/0/storyLevel", "/stories/0/storyPoints", "/stories/0/descriptionPlain", "/stories/0/sortId",
                              "/stories/0/numberOfTasks"}, true},
        {{"story", "--statuses"}, {"/statuses/3"}, true},
        {{"story", "S-101"}, {"/story/storyId", "/tasks/0/title", "/tasks/0/isDone"}, true},
        {{"epic"}, {"/epics/0/epicId", "/epics/0/name", "/epics/0/objective", "/epics/0/numberOfStories", "/epics/0/numberOfStoryPoints"}, true},
        {{"feedback"}, {"/app", "/items/0/uuid", "/items/0/displayId", "/items/0/subject", "/items/0/description", "/items/0/status",
                        "/items/0/priority/label", "/items/0/issueType", "/items/0/tags/0/label", "/items/0/page", "/items/0/pageFound",
                        "/items/0/pageName", "/items/0/activeUserRoles", "/items/0/environmentURL", "/items/0/browser",
                        "/items/0/screenSize", "/items/0/submitterDisplayName", "/items/0/submitterEmail", "/items/0/submissionDate"}, true},
    };
    return table;
}

TEST(QapQueries, EveryQueryAnswersSchemaOneWithTheFieldsTheViewsRead) {
    // One copy serves all rows, which works because the commands in the table list and show things
    // without changing them.
    SampleCopy sample;
    for (const auto& query : queries()) {
        const auto run = query.portal ? sample.portal(query.args) : sample.run(query.args);
        // Rebuilds the command line for the failure messages, as all rows share the same checks
        // and a bare failure would not tell which row it was.
        std::string line;
        for (const auto& arg : query.args) line += arg + " ";
        // Stops the whole test at the first command that fails, since there is no answer to look
        // into. Missing fields, below, are EXPECTs, so one run reports all that a row lacks.
        ASSERT_EQ(run.code, 0) << line << run.err;
        const auto answer = run.json();
        // The default of 0 makes a missing version fail the comparison rather than throw.
        EXPECT_EQ(answer.value("schemaVersion", 0), 1) << line;
        // The version has to be written first. This can be checked because qap::Json keeps keys in
        // the order of insertion; sorted by name, "associations" would come before it in the
        // answer to dm.
        EXPECT_EQ(answer.begin().key(), "schemaVersion") << line;
        // contains asks whether the path exists, so a field that is present but null passes. Each
        // text must begin with "/", or building the pointer throws.
        for (const auto& field : query.fields)
            EXPECT_TRUE(answer.contains(Json::json_pointer(field))) << line << "lacks " << field;
    }
}

TEST(QapQueries, SampleHoldsWhatEveryViewShows) {
    SampleCopy sample;
    const auto dm = sample.run({"dm", "-f", "json"}).json();
    // Sets drop duplicates, so comparing them below demands that every listed kind and origin
    // occurs at least once and that no other one does.
    std::set<std::string> kinds, origins;
    for (const auto& entity : dm["entities"]) kinds.insert(entity["kind"].get<std::string>());
    for (const auto& module : dm["modules"]) origins.insert(module["origin"].get<std::string>());
    EXPECT_EQ(kinds, (std::set<std::string>{"persistent", "non-persistent", "view", "external"}));
    EXPECT_EQ(origins, (std::set<std::string>{"own", "marketplace", "system"}));
    // A range rather than an exact number leaves room for the sample's domain model to change a
    // little without touching this test.
    EXPECT_GE(dm["entities"].size(), 25u);
    EXPECT_LE(dm["entities"].size(), 40u);
    // The flags gather over the whole loop: each feature must occur in some association, and one
    // association may supply several of them.
    bool selfAssociation = false, set = false, both = false;
    for (const auto& association : dm["associations"]) {
        selfAssociation |= association["from"] == association["to"];
        set |= association["type"] == "ReferenceSet";
        both |= association["owner"] == "Both";
    }
    EXPECT_TRUE(selfAssociation && set && both);

    // The tree: the domain model node goes to its module; folders come before documents.
    const auto tree = sample.run({"tree"}).json();
    // A reference into tree, which is a named value and so stays alive. Index 0 means that Sales
    // has to remain the first module.
    const auto& sales = tree["modules"][0];
    EXPECT_EQ(sales["children"][0]["type"], "domainmodel");
    EXPECT_EQ(sales["children"][0]["qualifiedName"], "Sales");
    EXPECT_EQ(sales["children"][1]["type"], "folder");
    std::set<std::string> documentKinds;
    // Held in a std::function so that the lambda can call itself through the captured name. Nodes
    // are const, so each needs a "children" key, even if it is empty; a leaf's empty list ends the
    // recursion.
    std::function<void(const Json&)> walk = [&](const Json& nodes) {
        for (const auto& node : nodes) {
            documentKinds.insert(node["type"].get<std::string>());
            walk(node["children"]);
        }
    };
    // Starts below the modules, so what is collected are the types of their contents.
    for (const auto& module : tree["modules"]) walk(module["children"]);
    // Asks just for presence, so the tree may hold further types. The loop names each missing kind
    // in its own failure.
    for (const char* kind : {"constant", "scheduledevent", "queue", "javaaction", "javascriptaction", "jsonstructure",
                             "importmapping", "exportmapping", "publishedrestservice", "layout", "snippet", "buildingblock",
                             "nanoflow", "workflow", "odataclient"})
        EXPECT_TRUE(documentKinds.count(kind)) << kind;

    // The checked plans hold every status; feedback has a page found and one that is gone.
    std::set<std::string> statuses;
    const auto checked = sample.run({"plan", "list", "--check", "-f", "json"}).json();
    // Goes from plans to items to references, since one item can hold several. A status outside
    // the four below fails the comparison just as a missing one does.
    for (const auto& plan : checked["plans"])
        for (const auto& item : plan["items"])
            for (const auto& ref : item["refs"]) statuses.insert(ref["status"].get<std::string>());
    EXPECT_EQ(statuses, (std::set<std::string>{"resolved", "missing", "ambiguous", "stale"}));
    // A set of bool holds at most two values, so equality with {true, false} means that both cases
    // occur. Items without the field are skipped.
    std::set<bool> found;
    const auto feedback = sample.portal({"feedback", "--all"}).json();
    for (const auto& item : feedback["items"])
        if (item.contains("pageFound")) found.insert(item["pageFound"].get<bool>());
    EXPECT_EQ(found, (std::set<bool>{true, false}));
}

TEST(QapQueries, StepReferencesAreCheckedAgainstTheirCaptions) {
    SampleCopy sample;
    // Keyed by the reference as written in the plan, quoted caption included. If the same text
    // occurs more than once, the last one read is kept.
    std::map<std::string, Json> byText;
    const auto checked = sample.run({"plan", "list", "--check", "-f", "json"}).json();
    for (const auto& plan : checked["plans"])
        for (const auto& item : plan["items"])
            for (const auto& ref : item["refs"]) byText[ref["text"].get<std::string>()] = ref;
    // at() throws for a text that is not in the plans, which fails the test at once; operator[]
    // would add a null entry instead. The plan says step s9, but the caption now belongs to s8, so
    // the reference is stale and tells where the step went.
    const auto moved = byText.at("step:Sales.ACT_Order_Submit#s9 \"Commit the order and its lines\"");
    EXPECT_EQ(moved["status"], "stale");
    EXPECT_EQ(moved["movedTo"], "#s8");
    // Three outcomes for a name that does not lead to one element: without a module it fits two
    // entities and both are offered, a misspelt one offers the close match, and one with nothing
    // close has no "candidates" key at all, rather than an empty list.
    EXPECT_EQ(byText.at("entity:Category")["candidates"], Json::array({"Customers.Category", "Inventory.Category"}));
    EXPECT_EQ(byText.at("microflow:Sales.ACT_CancelRequest_Confirmm")["candidates"], Json::array({"Sales.ACT_CancelRequest_Confirm"}));
    EXPECT_FALSE(byText.at("entity:Sales.Refund").contains("candidates"));
    EXPECT_EQ(byText.at("entity:Sales.CancelRequest")["annotations"][0]["tag"], "QUESTION");
}

TEST(QapQueries, CommandsThatTakeFormatWriteTextWithoutIt) {
    SampleCopy sample;
    const auto run = sample.run({"dm"});
    EXPECT_EQ(run.code, 0);
    // The failure text is cut to 40 characters to keep a long listing out of the log; substr
    // accepts an output shorter than that.
    EXPECT_TRUE(run.out.starts_with("Sales\n")) << run.out.substr(0, 40);
    // The newlines on both sides demand a line of its own, so a longer name that merely begins
    // with "Sales.Order" does not count.
    EXPECT_NE(run.out.find("\nSales.Order\n"), std::string::npos);
}

TEST(QapQueries, GeneratedLargeProjectIsReadLikeTheSample) {
    SampleCopy sample;
    const auto out = (sample.root() / "large").string();
    // The last argument makes runQap start the project generator in place of the command under
    // test, with the same environment. The ASSERT after it is needed because everything below
    // reads the generated project.
    const auto made = runQap({"--out", out, "--entities", "2000"}, sample.env(), "", QAP_MAKE_PROJECT);
    ASSERT_EQ(made.code, 0) << made.err;
    const auto mpr = out + "/Large.mpr";
    const auto dm = runQap({"dm", "-f", "json", "-p", mpr}, sample.env());
    ASSERT_EQ(dm.code, 0) << dm.err;
    EXPECT_EQ(dm.json()["entities"].size(), 2000u);
    // The generator makes three associations for every two entities, so 2000 entities give 3000.
    EXPECT_EQ(dm.json()["associations"].size(), 3000u);
    // The first element spells out its type because the type of the whole list is deduced from it;
    // bare braces alone would give the compiler nothing to deduce from.
    for (const std::vector<std::string> args : {std::vector<std::string>{"usage"}, {"tree"}, {"security"}, {"app-security"},
                                                {"mf", "Module001.ACT_Flow0001", "-f", "json"}, {"page", "Module001.Page0001", "--type", "page"}}) {
        // args is const, so the project path is appended to a copy.
        auto withProject = args;
        withProject.insert(withProject.end(), {"-p", mpr});
        EXPECT_EQ(runQap(withProject, sample.env()).code, 0) << args[0];
    }
}

TEST(QapQueries, GeneratedLargeFlowHasLoopsAndErrorsAndLeavesTheRestAsItWas) {
    SampleCopy sample;
    // Two projects from the same settings, apart from the large flow, so that a difference between
    // them can be put down to that option.
    const auto plain = (sample.root() / "plain").string();
    const auto large = (sample.root() / "large").string();
    ASSERT_EQ(runQap({"--out", plain, "--entities", "100"}, sample.env(), "", QAP_MAKE_PROJECT).code, 0);
    const auto made = runQap({"--out", large, "--entities", "100", "--large-flow", "300"}, sample.env(), "", QAP_MAKE_PROJECT);
    ASSERT_EQ(made.code, 0) << made.err;
    const auto read = runQap({"mf", "Module001.ACT_Large_Flow", "-f", "json", "-p", large + "/Large.mpr"}, sample.env());
    ASSERT_EQ(read.code, 0) << read.err;
    const auto flow = read.json()["flows"][0];
    ASSERT_EQ(flow["steps"].size(), 300u);
    // Collects the ids in a first loop, as the connections are checked against the complete set.
    // 300 distinct ids for 300 steps also prove that none is used twice.
    std::set<std::string> ids;
    std::size_t inLoops = 0;
    for (const auto& step : flow["steps"]) {
        ids.insert(step["id"].get<std::string>());
        // Every step carries "parent", which is null outside a loop, so the test is for null and
        // not for a missing key.
        if (!step["parent"].is_null()) ++inLoops;
    }
    EXPECT_EQ(ids.size(), 300u);
    // A lower bound, as is the one for errors below: the flow must have a fair share of both, but
    // the generator may change how it spreads them.
    EXPECT_GT(inLoops, 50u);
    std::size_t errors = 0;
    for (const auto& connection : flow["connections"]) {
        // Both ends must be known steps, so a connection may not lead to anything that is missing
        // from the list.
        EXPECT_TRUE(ids.count(connection["from"].get<std::string>()) && ids.count(connection["to"].get<std::string>()));
        if (connection.contains("error")) ++errors;
    }
    EXPECT_GT(errors, 10u);
    // Returns the raw text, so the comparison below covers order and formatting as well as
    // content. It shows that the large flow leaves the domain model as it was.
    const auto dm = [&](const std::string& folder) { return runQap({"dm", "-f", "json", "-p", folder + "/Large.mpr"}, sample.env()).out; };
    EXPECT_EQ(dm(plain), dm(large));
}

// Counts each widget once plus everything below it, so a container with two childless widgets
// gives 1 + 1 + 1 = 3. An empty list gives 0, which ends the recursion. Every widget needs a
// "children" key, as the objects are const.
int countWidgets(const Json& widgets) {
    int count = 0;
    for (const auto& widget : widgets) count += 1 + countWidgets(widget["children"]);
    return count;
}

TEST(QapQueries, GeneratedLargePageHasTheWidgetsAskedFor) {
    SampleCopy sample;
    // Both sizes must be met exactly, nested widgets included, so a generator that rounded 1013 to
    // whole groups of ten would fail.
    for (const int widgets : {1000, 1013}) {
        // The size is part of the folder name, so the second project is not written over the
        // first.
        const auto out = (sample.root() / ("page" + std::to_string(widgets))).string();
        const auto made = runQap({"--out", out, "--entities", "10", "--large-page", std::to_string(widgets)}, sample.env(), "", QAP_MAKE_PROJECT);
        ASSERT_EQ(made.code, 0) << made.err;
        const auto page = runQap({"page", "Module001.LargePage", "--type", "page", "-p", out + "/Large.mpr"}, sample.env());
        ASSERT_EQ(page.code, 0) << page.err;
        EXPECT_EQ(countWidgets(page.json()["pages"][0]["widgets"]), widgets);
    }
}

}  // namespace
