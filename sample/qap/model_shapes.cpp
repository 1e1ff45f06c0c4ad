/*
 * Turns the stored JSON of model elements into the answers that queries return: full shapes for
 * entities, enumerations and associations, short rows for pickers, and a word for how a flow step
 * uses its entities. Values are read through `text`, `flag` and `list`, with a default named where
 * a missing field has a meaning of its own. The functions keep no changing state between calls;
 * the module passed in supplies the qualified name, and the MDL writers add `source` from the same
 * element.
 */
#include "model_shapes.hpp"

#include <map>

#include "mdl.hpp"

namespace qap {

// Anything but an object, null included, gives an empty list. Strings go out without quotes and
// other values as JSON text, so "Save" stays Save, while true becomes the string true.
Json propertyList(const Json& properties) {
    Json out = Json::array();
    if (!properties.is_object()) return out;
    for (const auto& [name, value] : properties.items())
        out.push_back({{"name", name}, {"value", value.is_string() ? value.get<std::string>() : value.dump()}});
    return out;
}

// Optional keys such as `extends`, `default` and `enumeration` appear only if the element has
// them, so a reader can tell unset from empty; `required` and `unique` are written for every
// attribute.
Json entityShape(const Module& module, const Json& entity) {
    Json out = {{"qualifiedName", module.qualify(text(entity, "name"))},
                {"module", module.name()},
                {"name", text(entity, "name")},
                {"kind", text(entity, "kind", "persistent")},
                {"documentation", text(entity, "documentation")}};
    if (entity.contains("extends")) out["extends"] = text(entity, "extends");
    Json attributes = Json::array();
    for (const auto& attribute : list(entity, "attributes")) {
        Json shaped = {{"name", text(attribute, "name")}, {"type", text(attribute, "type", "String")}};
        if (attribute.contains("enumeration")) shaped["enumeration"] = text(attribute, "enumeration");
        shaped["required"] = flag(attribute, "required");
        shaped["unique"] = flag(attribute, "unique");
        // Only the presence of `calculatedBy` counts here; what it names is not passed on in the
        // shape.
        shaped["calculated"] = attribute.contains("calculatedBy");
        if (attribute.contains("default")) shaped["default"] = text(attribute, "default");
        if (attribute.contains("documentation")) shaped["documentation"] = text(attribute, "documentation");
        attributes.push_back(std::move(shaped));
    }
    out["attributes"] = std::move(attributes);
    if (entity.contains("eventHandlers")) {
        Json handlers = Json::array();
        for (const auto& handler : list(entity, "eventHandlers"))
            handlers.push_back({{"moment", text(handler, "moment")},
                                {"event", text(handler, "event")},
                                {"microflow", text(handler, "microflow")},
                                {"raiseError", flag(handler, "raiseError")}});
        out["eventHandlers"] = std::move(handlers);
    }
    out["source"] = entitySource(module, entity);
    return out;
}

Json enumerationShape(const Module& module, const Json& enumeration) {
    Json values = Json::array();
    // A value without a caption shows its name: a value named Open gets the caption Open.
    for (const auto& value : list(enumeration, "values"))
        values.push_back({{"name", text(value, "name")}, {"caption", text(value, "caption", text(value, "name"))}});
    return {{"qualifiedName", module.qualify(text(enumeration, "name"))},
            {"module", module.name()},
            {"name", text(enumeration, "name")},
            {"documentation", text(enumeration, "documentation")},
            {"values", std::move(values)},
            {"source", enumerationSource(module, enumeration)}};
}

Json associationShape(const Module& module, const Json& association) {
    return {{"qualifiedName", module.qualify(text(association, "name"))},
            {"module", module.name()},
            {"name", text(association, "name")},
            {"from", text(association, "from")},
            {"to", text(association, "to")},
            {"type", text(association, "type", "Reference")},
            {"owner", text(association, "owner", "Default")}};
}

Json listItem(const Module& module, const Json& element, const std::string& kind) {
    Json out = {{"origin", module.origin()}, {"name", text(element, "name")}, {"module", module.name()}};
    if (!text(element, "folder").empty()) out["folder"] = text(element, "folder");
    out["excluded"] = flag(element, "excluded");
    out["kind"] = kind;
    out["qualifiedName"] = module.qualify(text(element, "name"));
    return out;
}

// The table wins, then the loop test, then the raw activity, then the kind. So `retrieve-list`
// gives retrieve, a loop without an activity gives iterate, an activity outside the table comes
// back as written, and a step with neither field gives use.
std::string useOf(const Json& step) {
    static const std::map<std::string, std::string> words = {
        {"retrieve", "retrieve"},        {"retrieve-list", "retrieve"},    {"create-object", "create"},
        {"change-object", "change"},     {"change-list", "change"},        {"commit", "commit"},
        {"delete", "delete"},            {"rollback", "rollback"},         {"aggregate-list", "aggregate"},
        {"cast", "cast"},                {"show-page", "show in a page"},  {"import-mapping", "import"},
        {"export-mapping", "export"},    {"list-operation", "filter"},     {"validation-feedback", "validate"},
        {"generate-document", "document"}, {"send-email", "e-mail"},
    };
    const auto activity = text(step, "activity");
    const auto found = words.find(activity);
    if (found != words.end()) return found->second;
    if (text(step, "kind") == "loop") return "iterate";
    return activity.empty() ? text(step, "kind", "use") : activity;
}

}  // namespace qap
