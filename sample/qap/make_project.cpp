// qap-make-project: writes a large synthetic project in the sample's format, for performance work.
//   qap-make-project --out <folder> [--entities 2000] [--associations N] [--flows N] [--pages N] [--modules N]
//                    [--large-page 1000] [--large-flow STEPS]
// The numbers are spread over the modules; everything is drawn from a fixed seed, so the same
// arguments always give the same project. The first module also gets Module001.LargePage, a page
// of that many widgets (0 leaves it out), for the page structure view, and with --large-flow
// Module001.ACT_Large_Flow, a flow of that many steps, for the flow view.
#include <cstdint>
#include <iostream>
#include <map>
#include <string>

#include "failure.hpp"
#include "files.hpp"
#include "json.hpp"

namespace {

using qap::Json;

// A count of -1 means "not given": readSizes then derives it from the number of entities. The two
// large items have fixed defaults instead, and main leaves either out when its size is 0.
struct Sizes {
    int entities = 2000, associations = -1, flows = -1, pages = -1, modules = -1, largePage = 1000;
    int largeFlow = 0;
};

// A small linear congruential generator: reproducible without a library.
class Random {
public:
    // Returns a number from 0 to bound - 1; bound must be above zero, as it is the divisor. The
    // low bits of such a generator repeat after short periods, so the result comes from the upper
    // 31 bits. Each call moves the state one step, so adding, removing or reordering a call
    // changes everything drawn after it.
    int below(int bound) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(bound));
    }

private:
    // The fixed start value is what makes two runs with the same arguments write the same project.
    std::uint64_t state_ = 20250514;
};

// Pads with zeros to at least width digits: ("Entity", 7, 4) gives Entity0007. A longer number is
// kept whole, so 12345 gives Entity12345. The comparison comes before the subtraction because the
// unsigned difference would wrap round.
std::string numbered(const char* prefix, int n, int width) {
    auto digits = std::to_string(n);
    return prefix + std::string(digits.size() < static_cast<std::size_t>(width) ? width - digits.size() : 0, '0') + digits;
}

// Both tables are indexed with random.below(6), so a new entry needs that bound changed too.
const char* const attributeTypes[] = {"String", "Integer", "Decimal", "Boolean", "DateTime", "Long"};
const char* const activities[] = {"retrieve", "create-object", "change-object", "commit", "log-message", "call-microflow"};

// Makes 3 to 10 attributes, about one in five of them required, and one access rule for the
// module's User role. As there are at least three attributes, Attribute01 to Attribute03 exist on
// every entity made here. The index is counted over the whole project, not per module.
Json makeEntity(Random& random, const std::string& module, int index, int moduleCount) {
    Json attributes = Json::array();
    const int count = 3 + random.below(8);
    for (int a = 0; a < count; ++a) {
        Json attribute = {{"name", numbered("Attribute", a + 1, 2)}, {"type", attributeTypes[random.below(6)]}};
        if (random.below(5) == 0) attribute["required"] = true;
        attributes.push_back(std::move(attribute));
    }
    const std::string role = module + ".User";
    Json rules = Json::array({{{"roles", Json::array({role})}, {"create", true}, {"read", true}, {"write", random.below(2) == 0},
                                {"delete", false}, {"xpath", ""}, {"defaultMemberAccess", "ReadOnly"}, {"members", Json::object()}}});
    (void)moduleCount;
    return {{"name", numbered("Entity", index, 4)}, {"kind", random.below(10) == 0 ? "non-persistent" : "persistent"},
            {"documentation", ""}, {"attributes", std::move(attributes)}, {"accessRules", std::move(rules)}};
}

// Builds one straight chain: start, 3 to 12 actions, end. Each new step is connected from the one
// before it, so n actions give n + 1 connections. The entities are the qualified names of the
// flow's own module and may be empty.
Json makeFlow(Random& random, const std::string& module, int index, const std::vector<std::string>& entities) {
    Json steps = Json::array({{{"id", "start"}, {"kind", "start"}, {"summary", "Start"}}});
    Json connections = Json::array();
    std::string previous = "start";
    const int count = 3 + random.below(10);
    for (int s = 1; s <= count; ++s) {
        const std::string id = "s" + std::to_string(s);
        const std::string activity = activities[random.below(6)];
        Json step = {{"id", id}, {"kind", "action"}, {"activity", activity}, {"summary", activity + " " + std::to_string(s)}};
        // Only the activities that work on data name an entity. The test for an empty list also
        // keeps random.below from being called with 0.
        if (activity != "log-message" && activity != "call-microflow" && !entities.empty())
            step["entities"] = Json::array({entities[static_cast<std::size_t>(random.below(static_cast<int>(entities.size())))]});
        if (activity == "log-message") step["technical"] = true;
        steps.push_back(std::move(step));
        connections.push_back({{"from", previous}, {"to", id}});
        previous = id;
    }
    steps.push_back({{"id", "end"}, {"kind", "end"}, {"summary", "End"}});
    connections.push_back({{"from", previous}, {"to", "end"}});
    return {{"name", numbered("ACT_Flow", index, 4)}, {"kind", random.below(4) == 0 ? "nanoflow" : "microflow"},
            {"folder", "Flows"}, {"documentation", ""}, {"parameters", Json::array()}, {"returns", ""},
            {"allowedRoles", Json::array({module + ".User"})}, {"steps", std::move(steps)},
            {"connections", std::move(connections)}, {"notes", Json::array()}};
}

// One flow of `size` steps in the first module, `Module001.ACT_Large_Flow`, with what makes flows
// hard to lay out: loops with steps inside, decisions whose branches meet at merges, error
// connections to error ends, and runs of technical steps. It uses no random numbers, so adding it
// leaves the rest of the project as it was.
Json makeLargeFlow(int size, const std::vector<std::string>& entities) {
    // Each row is an activity and its category. The action helper picks a row by n % 8, so the
    // order of the rows decides which activity a step number gives, and the blocks below count on
    // it.
    static const char* const kinds[][2] = {{"retrieve", "data"},       {"change-object", "data"},  {"call-microflow", "call"},
                                           {"show-page", "page"},      {"change-variable", "variable"}, {"commit", "data"},
                                           {"create-object", "data"},  {"log-message", "other"}};
    Json steps = Json::array({{{"id", "start"}, {"kind", "start"}, {"summary", "Start"}}});
    Json connections = Json::array();
    // Counts the steps, with the start step already included. Steps must go through add from here
    // on, or the flow misses its size.
    int made = 1;
    auto add = [&](Json step) {
        steps.push_back(std::move(step));
        ++made;
    };
    // The extra keys, such as a label or an error kind, are copied into the connection beside from
    // and to.
    auto connect = [&](const std::string& from, const std::string& to, Json extra = Json::object()) {
        Json connection = {{"from", from}, {"to", to}};
        for (auto& [key, value] : extra.items()) connection[key] = value;
        connections.push_back(std::move(connection));
    };
    // The number n settles the whole step without a random draw: n = 13 gives row 5, a commit,
    // with the value $Item/Attribute3. A parent places the step inside that loop; an empty one
    // leaves it at the top level. The step is not connected here, so the caller does that.
    auto action = [&](const std::string& id, int n, const std::string& parent) {
        const auto& kind = kinds[n % 8];
        Json step = {{"id", id}, {"kind", "action"}, {"activity", kind[0]}, {"category", kind[1]},
                     {"summary", std::string(kind[0]) + " step " + std::to_string(n)},
                     {"values", Json::array({{{"name", "Value"}, {"value", "$Item/Attribute" + std::to_string(n % 10)}}})}};
        if (!entities.empty() && std::string(kind[1]) == "data")
            step["entities"] = Json::array({entities[static_cast<std::size_t>(n) % entities.size()]});
        // This is the name main gives the first ordinary flow, which lands in the first module.
        if (std::string(kind[0]) == "call-microflow") step["calls"] = "Module001.ACT_Flow0001";
        if (!parent.empty()) step["parent"] = parent;
        add(std::move(step));
    };
    std::string previous = "start";
    // Each block adds at most nine steps; plain steps fill up to the size.
    int block = 0;
    // The margin leaves room for a whole block and the end step. With size 20, the decision block
    // brings the count from 1 to 5 and the loop block to 12; then 12 + 9 is not below 20, so seven
    // plain steps and the end make up the rest.
    for (; made + 9 < size; ++block) {
        const auto b = std::to_string(block);
        switch (block % 4) {
        case 0: {  // a decision with two branches that meet at a merge
            add({{"id", "d" + b}, {"kind", "decision"}, {"summary", "Is case " + b + " valid?"}});
            connect(previous, "d" + b);
            // The two branches take neighbouring rows of the table: block 0 gives retrieve and
            // change-object, block 4 gives change-variable and commit.
            action("a" + b, block * 3, "");
            action("b" + b, block * 3 + 1, "");
            add({{"id", "m" + b}, {"kind", "merge"}, {"summary", "Merge"}});
            connect("d" + b, "a" + b, {{"label", "true"}});
            connect("d" + b, "b" + b, {{"label", "false"}});
            connect("a" + b, "m" + b);
            connect("b" + b, "m" + b);
            previous = "m" + b;
            break;
        }
        case 1: {  // a loop of six steps
            add({{"id", "l" + b}, {"kind", "loop"}, {"summary", "For each item of list " + b}});
            std::string inner;
            // The inner steps are chained to each other but not to the loop step; only their
            // parent ties them to it. The outer path runs through the loop step itself, so
            // previous becomes the loop and not its last inner step.
            for (int i = 0; i < 6; ++i) {
                const auto id = "l" + b + "_" + std::to_string(i);
                action(id, block * 7 + i, "l" + b);
                if (!inner.empty()) connect(inner, id);
                inner = id;
            }
            connect(previous, "l" + b);
            previous = "l" + b;
            break;
        }
        case 2: {  // a commit whose error goes to a log message and an error end
            // The number 5 selects the commit row.
            action("c" + b, 5, "");
            connect(previous, "c" + b);
            add({{"id", "e" + b}, {"kind", "action"}, {"activity", "log-message"}, {"category", "other"},
                 {"summary", "Log the failure " + b}});
            add({{"id", "x" + b}, {"kind", "error-end"}, {"summary", "Stop with the error"}});
            // Blocks of this kind are 2, 6, 10 and so on, so the remainder by 8 alternates between
            // 2 and 6 and both error kinds occur in turn.
            connect("c" + b, "e" + b, {{"error", block % 8 == 2 ? "rollback" : "without-rollback"}});
            connect("e" + b, "x" + b);
            // The normal path goes on from the commit, as the error branch has its own end.
            previous = "c" + b;
            break;
        }
        default: {  // a run of three technical steps, then two plain ones
            for (int i = 0; i < 5; ++i) {
                const auto id = "t" + b + "_" + std::to_string(i);
                // The technical steps are written out because the action helper never sets the
                // technical mark.
                if (i < 3) {
                    add({{"id", id}, {"kind", "action"}, {"activity", "create-variable"}, {"category", "variable"},
                         {"summary", "Create $Value" + b + "_" + std::to_string(i)}, {"technical", true}});
                } else {
                    action(id, block + i, "");
                }
                connect(previous, id);
                previous = id;
            }
        }
        }
    }
    // Stops one short of the size to leave a place for the end step. A size below 2 adds nothing
    // here and still gives a start and an end.
    for (int n = 0; made < size - 1; ++n) {
        const auto id = "p" + std::to_string(n);
        action(id, block + n, "");
        connect(previous, id);
        previous = id;
    }
    // Must come before the return, which reads the final count for the documentation text.
    add({{"id", "end"}, {"kind", "end"}, {"summary", "End"}});
    connect(previous, "end");
    return {{"name", "ACT_Large_Flow"}, {"kind", "microflow"}, {"folder", "Flows"},
            {"documentation", "A flow of " + std::to_string(made) + " steps, for performance work."},
            {"parameters", Json::array({{{"name", "Item"}, {"type", "Module001.Entity0001"}}})}, {"returns", ""},
            {"allowedRoles", Json::array({"Module001.User"})}, {"steps", std::move(steps)},
            {"connections", std::move(connections)}, {"notes", Json::array({{{"text", "Generated."}, {"attachedTo", Json::array({"start"})}}})}};
}

// The page holds a single data view on one entity of its module, with text boxes as children.
// Without entities the name stays empty, which avoids a draw with bound 0.
Json makePage(Random& random, const std::string& module, int index, const std::vector<std::string>& entities) {
    Json fields = Json::array();
    for (int f = 0; f < 2 + random.below(6); ++f)
        fields.push_back({{"type", "textbox"}, {"name", "field" + std::to_string(f)}, {"properties", {{"attribute", numbered("Attribute", f + 1, 2)}}}});
    const auto entity = entities.empty() ? std::string() : entities[static_cast<std::size_t>(random.below(static_cast<int>(entities.size())))];
    return {{"name", numbered("Page", index, 4)}, {"kind", "page"}, {"folder", "Pages"}, {"documentation", ""},
            {"title", "Page " + std::to_string(index)}, {"parameters", Json::array()}, {"properties", Json::object()},
            {"allowedRoles", Json::array({module + ".User"})},
            {"widgets", Json::array({{{"type", "dataview"}, {"name", "view"}, {"properties", {{"dataSource", "$" + entity}}},
                                      {"entities", Json::array({entity})}, {"children", std::move(fields)}}})}};
}

// The children key is written even for a widget that has none, as an empty array.
Json widget(const std::string& type, const std::string& name, Json properties, Json children = Json::array()) {
    return {{"type", type}, {"name", name}, {"properties", std::move(properties)}, {"children", std::move(children)}};
}

// One section of the large page, 20 widgets: a heading, a layout grid row of three columns with
// two fields each, a data view with three fields, and a footer with two buttons.
constexpr int sectionWidgets = 20;

// Sections are numbered from 1, and that number is part of each widget name, which keeps the names
// unique within the page.
Json largePageSection(int section, const std::string& target) {
    const auto n = std::to_string(section);
    const char* const widths[] = {"4", "AutoFill", "AutoFit"};
    Json columns = Json::array();
    for (int c = 0; c < 3; ++c) {
        Json fields = Json::array();
        for (int f = 1; f <= 2; ++f) {
            // Numbers the fields across the columns: column 0 has 1 and 2, column 1 has 3 and 4,
            // column 2 has 5 and 6.
            const auto field = std::to_string(c * 2 + f);
            fields.push_back(widget("textbox", "field" + n + "_" + field,
                                    {{"label", "Field " + field}, {"attribute", numbered("Attribute", c * 2 + f, 2)}}));
        }
        columns.push_back(widget("column", "column" + n + "_" + std::to_string(c + 1), {{"desktopWidth", widths[c]}}, std::move(fields)));
    }
    Json details = Json::array();
    for (int f = 1; f <= 3; ++f)
        details.push_back(widget("textbox", "detail" + n + "_" + std::to_string(f),
                                 {{"label", "Detail {1}"}, {"labelParams", "({1} = $currentObject/Attribute0" + std::to_string(f) + ")"},
                                  {"attribute", numbered("Attribute", f, 2)}}));
    Json viewProperties = {{"dataSource", "$currentObject/Association" + n}};
    // Every fifth section gets a visibility condition, so the page has both conditional and
    // unconditional data views.
    if (section % 5 == 0) viewProperties["visible"] = "$currentObject/Attribute01 != empty";
    Json open = widget("actionbutton", "open" + n, {{"caption", "Open"}, {"onClick", "Show page " + target}});
    // The target stands twice: as text in onClick and here as a typed reference.
    open["opens"] = Json::array({{{"type", "page"}, {"name", target}}});
    Json footer = widget("footer", "footer" + n, Json::object(),
                         Json::array({widget("actionbutton", "save" + n, {{"caption", "Save"}, {"onClick", "Save changes"}}), std::move(open)}));
    return widget("container", "section" + n, Json::object(),
                  Json::array({widget("title", "heading" + n, {{"caption", "Section " + n}}),
                               widget("layoutgrid", "grid" + n, Json::object(),
                                      Json::array({widget("row", "row" + n, Json::object(), std::move(columns))})),
                               widget("dataview", "view" + n, std::move(viewProperties), std::move(details)), std::move(footer)}));
}

/** A page of exactly `widgets` widgets, all levels counted, whose buttons open `target`; drawn from no random source. */
Json makeLargePage(const std::string& module, int widgets, const std::string& target) {
    Json top = Json::array();
    int section = 0;
    // Adds whole sections while they fit, then single texts for the remainder. For 45 widgets that
    // is two sections, 40 widgets, and the texts note41 to note45; for 1000 it is 50 sections and
    // no text.
    for (; (section + 1) * sectionWidgets <= widgets; ++section) top.push_back(largePageSection(section + 1, target));
    for (int rest = section * sectionWidgets; rest < widgets; ++rest)
        top.push_back(widget("statictext", "note" + std::to_string(rest + 1), {{"caption", "Note " + std::to_string(rest + 1)}}));
    return {{"name", "LargePage"}, {"kind", "page"}, {"folder", "Pages"}, {"documentation", "A page of " + std::to_string(widgets) + " widgets."},
            {"title", "Large page"}, {"parameters", Json::array()}, {"properties", Json::object()},
            {"allowedRoles", Json::array({module + ".User"})}, {"widgets", std::move(top)}};
}

// Each option name maps to the field it fills, so a new numeric option needs only a field and a
// row in this table. When an option is repeated, the last value wins.
Sizes readSizes(int argc, char** argv, std::string& out) {
    Sizes sizes;
    std::map<std::string, int*> numbers = {{"--entities", &sizes.entities}, {"--associations", &sizes.associations},
                                           {"--flows", &sizes.flows},       {"--pages", &sizes.pages},
                                           {"--modules", &sizes.modules},   {"--large-page", &sizes.largePage},
                                           {"--large-flow", &sizes.largeFlow}};
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Every option takes a value, so a last word without one is refused before its name is
        // looked at.
        if (i + 1 >= argc) throw qap::usageFailure("a value is required for '" + word + "'");
        if (word == "--out") {
            out = argv[++i];
        } else if (auto found = numbers.find(word); found != numbers.end()) {
            *found->second = std::stoi(argv[++i]);
        } else {
            throw qap::usageFailure("unexpected argument '" + word + "' found");
        }
    }
    if (out.empty()) throw qap::usageFailure("the following required arguments were not provided: --out <FOLDER>");
    // Defaults wait until all arguments are read, so --entities may stand anywhere. With 500
    // entities they are 750 associations, 500 flows, 250 pages and 5 modules; below 100 entities
    // there is still one module. A negative number given by hand counts as not given.
    if (sizes.associations < 0) sizes.associations = sizes.entities * 3 / 2;
    if (sizes.flows < 0) sizes.flows = sizes.entities;
    if (sizes.pages < 0) sizes.pages = sizes.entities / 2;
    if (sizes.modules < 0) sizes.modules = std::max(1, sizes.entities / 100);
    return sizes;
}

}  // namespace

// Entities come first because associations, flows and pages draw from the names they leave behind.
// The whole project is held in memory and written only at the end.
int main(int argc, char** argv) {
    return qap::runReportingFailures([&] {
        std::string out;
        const auto sizes = readSizes(argc, argv, out);
        const qap::fs::path folder = out;
        Random random;
        std::vector<Json> modules(static_cast<std::size_t>(sizes.modules));
        std::vector<std::vector<std::string>> names(modules.size());
        Json moduleNames = Json::array();
        for (std::size_t m = 0; m < modules.size(); ++m) {
            const auto name = numbered("Module", static_cast<int>(m) + 1, 3);
            moduleNames.push_back(name);
            modules[m] = {{"name", name}, {"origin", "own"}, {"roles", Json::array({{{"name", "User"}, {"description", ""}}})},
                          {"entities", Json::array()}, {"associations", Json::array()}, {"enumerations", Json::array()},
                          {"flows", Json::array()}, {"pages", Json::array()}, {"documents", Json::array()}, {"others", Json::array()}};
        }
        for (int e = 0; e < sizes.entities; ++e) {
            // Deals the entities out in turn: with two modules, Entity0001 and Entity0003 go to
            // Module001 and Entity0002 to Module002. With more modules than entities, some name
            // lists stay empty.
            const auto m = static_cast<std::size_t>(e % sizes.modules);
            auto entity = makeEntity(random, modules[m]["name"], e + 1, sizes.modules);
            names[m].push_back(modules[m]["name"].get<std::string>() + "." + entity["name"].get<std::string>());
            modules[m]["entities"].push_back(std::move(entity));
        }
        for (int a = 0; a < sizes.associations && sizes.entities > 0; ++a) {
            const auto m = static_cast<std::size_t>(random.below(sizes.modules));
            // A module without entities cannot be an end of a link, so this association is skipped
            // and its number stays unused.
            if (names[m].empty()) continue;
            const auto from = names[m][static_cast<std::size_t>(random.below(static_cast<int>(names[m].size())))];
            // Most links stay inside the module; one in five crosses to another.
            const auto other = random.below(5) == 0 ? static_cast<std::size_t>(random.below(sizes.modules)) : m;
            if (names[other].empty()) continue;
            const auto to = names[other][static_cast<std::size_t>(random.below(static_cast<int>(names[other].size())))];
            modules[m]["associations"].push_back({{"name", numbered("Association", a + 1, 5)}, {"from", from}, {"to", to},
                                                  {"type", random.below(4) == 0 ? "ReferenceSet" : "Reference"}, {"owner", "Default"}});
        }
        for (int f = 0; f < sizes.flows; ++f) {
            const auto m = static_cast<std::size_t>(f % sizes.modules);
            modules[m]["flows"].push_back(makeFlow(random, modules[m]["name"], f + 1, names[m]));
        }
        // Placed after the ordinary flows, so those keep their positions in the first module
        // whether or not the large one is asked for.
        if (sizes.largeFlow > 0) modules[0]["flows"].push_back(makeLargeFlow(sizes.largeFlow, names[0]));
        for (int p = 0; p < sizes.pages; ++p) {
            const auto m = static_cast<std::size_t>(p % sizes.modules);
            modules[m]["pages"].push_back(makePage(random, modules[m]["name"], p + 1, names[m]));
        }
        // The buttons need a page that exists. Page0001 always lands in the first module when
        // there are ordinary pages; otherwise the large page opens itself.
        if (sizes.largePage > 0) {
            const std::string first = modules[0]["name"];
            modules[0]["pages"].push_back(makeLargePage(first, sizes.largePage, first + (sizes.pages > 0 ? ".Page0001" : ".LargePage")));
        }
        qap::writeFileAtomic(folder / "Large.mpr", "A synthetic project written by qap-make-project.\n");
        Json userRoles = Json::array({{{"name", "User"}, {"description", ""}, {"manageAll", true}, {"moduleRoles", Json::array()}}});
        // The single user role receives the User role of every module, the same role the entities,
        // flows and pages grant access to.
        for (const auto& module : modules) userRoles[0]["moduleRoles"].push_back(module["name"].get<std::string>() + ".User");
        qap::writeJsonFile(folder / "mprcontents" / "app.json",
                           {{"format", "qap-sample/1"}, {"name", "Large"}, {"modules", moduleNames},
                            {"security", {{"securityLevel", "Production"}, {"adminUserRole", "User"}, {"userRoles", userRoles}, {"demoUsers", Json::array()}}}});
        // Each file is named after its module, matching the names listed in app.json.
        for (const auto& module : modules)
            qap::writeJsonFile(folder / "mprcontents" / "modules" / (module["name"].get<std::string>() + ".json"), module);
        qap::fs::create_directories(folder / ".qap" / "plans");
        std::cout << "Wrote " << (folder / "Large.mpr").string() << ": " << sizes.entities << " entities, " << sizes.associations
                  << " associations, " << sizes.flows << " flows and " << sizes.pages << " pages in " << sizes.modules << " modules\n";
        return 0;
    });
}
