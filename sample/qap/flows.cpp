// qap mf --list and qap mf <name>: the microflows and nanoflows, and one of them step by step.
#include <set>

#include "context.hpp"
#include "failure.hpp"
#include "mdl.hpp"
#include "model_shapes.hpp"

namespace qap {

namespace {

// Sorts a step into "decision", "data", "page", "variable", "call" or "other". A category stored
// in the step wins over all of these; otherwise the kind is looked at first and the activity after
// it.
std::string categoryOf(const Json& step) {
    if (step.contains("category")) return text(step, "category");
    const auto kind = text(step, "kind", "action");
    if (kind == "decision") return "decision";
    // Only actions and loops go on to the activity lookup. A loop without an activity matches no
    // set and ends as "other".
    if (kind != "action" && kind != "loop") return "other";
    static const std::set<std::string> data = {
        "retrieve",       "retrieve-list", "create-object", "change-object",  "commit",
        "delete",         "rollback",      "aggregate-list", "list-operation", "change-list",
        "create-list",    "cast",          "import-mapping", "export-mapping", "delete-external-object",
        "send-external-object"};
    static const std::set<std::string> page = {
        "show-page",   "close-page",          "show-home-page", "show-error",           "show-information",
        "show-warning", "validation-feedback", "download-file",  "show-user-task-page", "show-workflow-page"};
    const auto activity = text(step, "activity");
    if (data.count(activity)) return "data";
    if (page.count(activity)) return "page";
    if (activity == "create-variable" || activity == "change-variable") return "variable";
    // The prefix takes in the whole family of call activities, so "call-microflow" becomes "call"
    // without being listed.
    if (activity.starts_with("call-") || activity == "send-rest-request" || activity == "synchronize")
        return "call";
    return "other";
}

// Turns a stored step into its answer form. Absent members are treated in three ways that a reader
// of the answer can tell apart: activity, output, documentation and layout are left out, color,
// parent and calls become null, and the remaining texts, flags and lists get a default.
Json stepShape(const Json& step) {
    Json out = {{"id", text(step, "id")},
                {"kind", text(step, "kind", "action")},
                {"category", categoryOf(step)}};
    if (step.contains("activity")) out["activity"] = text(step, "activity");
    out["summary"] = text(step, "summary");
    // The summary stands in only when action is absent or not text; an action stored as "" stays
    // empty.
    out["action"] = text(step, "action", text(step, "summary"));
    Json values = Json::array();
    // Rebuilt member by member, so anything a stored value holds besides name and value does not
    // reach the answer.
    for (const auto& value : list(step, "values"))
        values.push_back({{"name", text(value, "name")}, {"value", text(value, "value")}});
    out["values"] = std::move(values);
    if (step.contains("output")) out["output"] = text(step, "output");
    // Both branches are wrapped in Json because a string and nullptr have no common type for the
    // conditional operator.
    out["color"] = step.contains("color") ? Json(text(step, "color")) : Json(nullptr);
    out["parent"] = step.contains("parent") ? Json(text(step, "parent")) : Json(nullptr);
    out["disabled"] = flag(step, "disabled");
    out["technical"] = flag(step, "technical");
    out["calls"] = step.contains("calls") ? Json(text(step, "calls")) : Json(nullptr);
    out["entities"] = list(step, "entities");
    if (step.contains("documentation")) out["documentation"] = text(step, "documentation");
    out["source"] = stepSource(step);
    // Copied as it stands, with no check of its form.
    if (step.contains("layout")) out["layout"] = step["layout"];
    return out;
}

// Builds the full answer for one flow: the steps go through stepShape, while connections, notes
// and parameters are rebuilt here with their known members. The order of each stored list is kept.
Json flowShape(const Module& module, const Json& flow) {
    Json steps = Json::array();
    for (const auto& step : list(flow, "steps")) steps.push_back(stepShape(step));
    Json connections = Json::array();
    for (const auto& connection : list(flow, "connections")) {
        Json shaped = {{"from", text(connection, "from")}, {"to", text(connection, "to")}};
        // Label, error and layout appear only where the connection has them, so a plain connection
        // has just "from" and "to".
        if (connection.contains("label")) shaped["label"] = text(connection, "label");
        if (connection.contains("error")) shaped["error"] = text(connection, "error");
        if (connection.contains("layout")) shaped["layout"] = connection["layout"];
        connections.push_back(std::move(shaped));
    }
    Json notes = Json::array();
    for (const auto& note : list(flow, "notes")) {
        Json shaped = {{"text", text(note, "text")}, {"attachedTo", list(note, "attachedTo")}};
        if (note.contains("layout")) shaped["layout"] = note["layout"];
        notes.push_back(std::move(shaped));
    }
    Json parameters = Json::array();
    for (const auto& parameter : list(flow, "parameters")) {
        Json shaped = {{"name", text(parameter, "name")}, {"type", text(parameter, "type")}};
        if (parameter.contains("layout")) shaped["layout"] = parameter["layout"];
        parameters.push_back(std::move(shaped));
    }
    // The arrays built above are moved in, so they must not be used after this statement. A flow
    // without a stored kind is given as a microflow, the same default as in the list and in
    // runUsage.
    return {{"qualifiedName", module.qualify(text(flow, "name"))},
            {"name", text(flow, "name")},
            {"module", module.name()},
            {"folder", text(flow, "folder")},
            {"kind", text(flow, "kind", "microflow")},
            {"excluded", flag(flow, "excluded")},
            {"documentation", text(flow, "documentation")},
            {"parameters", std::move(parameters)},
            {"returns", text(flow, "returns")},
            {"source", flowSource(module, flow)},
            {"steps", std::move(steps)},
            {"connections", std::move(connections)},
            {"notes", std::move(notes)}};
}

}  // namespace

// Answers both forms of the command under the same "flows" member: with --list a short item for
// each flow, with a name an array holding that one flow in full.
Answer runFlows(Context& context) {
    const auto& invocation = context.invocation();
    auto& project = context.project();
    if (invocation.has("--list")) {
        // A name together with --list is refused rather than ignored, and exits with 2.
        if (!invocation.positionals.empty())
            throw usageFailure("the argument '--list' cannot be used with '<NAME>'");
        Json flows = Json::array();
        // This loop does not look at readError, so a flow that could not be read is still listed.
        for (const auto& module : project.modules())
            for (const auto& flow : list(module.data, "flows"))
                flows.push_back(listItem(module, flow, text(flow, "kind", "microflow")));
        return Json{{"flows", std::move(flows)}};
    }
    const auto& name = invocation.positional(0, "NAME");
    const auto found = project.flow(name);
    if (!found) throw Failure("there is no microflow or nanoflow " + name + " in " + project.name());
    // The flow exists but has no readable content, so the stored reason is given instead of a flow
    // with empty steps. It has to be tested after the lookup, since found.item is dereferenced
    // here.
    if (found.item->contains("readError"))
        throw Failure("korvane could not read " + found.module->qualify(text(*found.item, "name")) + ": " +
                      text(*found.item, "readError"));
    return Json{{"flows", Json::array({flowShape(*found.module, *found.item)})}};
}

}  // namespace qap
