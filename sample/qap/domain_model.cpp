// qap dm -f json and qap usage: the domain model of every module, and which flows use which entities.
#include <map>

#include "context.hpp"
#include "failure.hpp"
#include "model_shapes.hpp"

namespace qap {

// Flattens the modules into four lists that run side by side, each in module order. A module
// without entities, enumerations or associations still appears in "modules".
Answer runDomainModel(Context& context) {
    Json modules = Json::array(), entities = Json::array(), enumerations = Json::array(),
         associations = Json::array();
    for (auto& module : context.project().modules()) {
        modules.push_back({{"name", module.name()}, {"origin", module.origin()}});
        for (const auto& entity : list(module.data, "entities")) entities.push_back(entityShape(module, entity));
        for (const auto& enumeration : list(module.data, "enumerations"))
            enumerations.push_back(enumerationShape(module, enumeration));
        for (const auto& association : list(module.data, "associations"))
            associations.push_back(associationShape(module, association));
    }
    return Json{{"modules", std::move(modules)},
                {"entities", std::move(entities)},
                {"enumerations", std::move(enumerations)},
                {"associations", std::move(associations)}};
}

namespace {

// Entity uses of one flow, in the order its steps name them, each use word once per entity.
Json entityUses(Project& project, const Json& flow) {
    // The map sorts by name, so this vector keeps the order of first mention for the answer.
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> uses;
    auto add = [&](const std::string& entity, const std::string& use) {
        // Parameter and return types need not be entities; a name that the project does not
        // resolve to one is dropped here.
        if (!project.entity(entity)) return;
        auto& words = uses[entity];
        // An empty word list means a first mention, since a word is always added before the next
        // call. A flow that takes and returns Sales.Order thus lists it once, with the uses
        // "parameter" and "return value".
        if (words.empty()) order.push_back(entity);
        for (const auto& word : words)
            if (word == use) return;
        words.push_back(use);
    };
    for (const auto& parameter : list(flow, "parameters")) add(text(parameter, "type"), "parameter");
    // Elements that are not text are skipped, because get<std::string>() would throw on them.
    for (const auto& step : list(flow, "steps"))
        for (const auto& entity : list(step, "entities"))
            if (entity.is_string()) add(entity.get<std::string>(), useOf(step));
    if (!text(flow, "returns").empty()) add(text(flow, "returns"), "return value");
    Json out = Json::array();
    for (const auto& entity : order) out.push_back({{"name", entity}, {"uses", uses[entity]}});
    return out;
}

}  // namespace

// Goes through every flow of every module and keeps going past those that could not be read, where
// runFlows fails for a single one.
Answer runUsage(Context& context) {
    auto& project = context.project();
    Json flows = Json::array(), failed = Json::array();
    for (auto& module : project.modules()) {
        for (const auto& flow : list(module.data, "flows")) {
            const auto name = module.qualify(text(flow, "name"));
            // A flow with a readError is given by name under "failed" only, so a reader can tell
            // it from a flow that uses no entities.
            if (flow.contains("readError")) {
                failed.push_back(name);
                continue;
            }
            flows.push_back({{"qualifiedName", name},
                             {"module", module.name()},
                             {"name", text(flow, "name")},
                             {"kind", text(flow, "kind", "microflow")},
                             {"entities", entityUses(project, flow)}});
        }
    }
    return Json{{"flows", std::move(flows)}, {"failed", std::move(failed)}};
}

}  // namespace qap
