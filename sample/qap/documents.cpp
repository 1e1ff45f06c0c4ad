// qap doc <name> --type <type>: a document without a diagram (constants, actions, mappings...).
#include <algorithm>

#include "context.hpp"
#include "failure.hpp"
#include "mdl.hpp"
#include "model_shapes.hpp"

namespace qap {

namespace {

// The value of --type must equal one of these exactly, letter case included: "constant" passes and
// "Constant" is refused.
const char* const documentTypes[] = {"constant",       "scheduledevent", "queue",         "javaaction",
                                     "javascriptaction", "jsonstructure", "importmapping", "exportmapping",
                                     "publishedrestservice"};

// Each member is written whatever the type, because text() and list() fill the gaps: a constant
// that has no parameters still answers "parameters": [] and "folder": "" when it has no folder. A
// reader can therefore rely on one shape.
Json documentShape(const Module& module, const Json& document) {
    return {{"qualifiedName", module.qualify(text(document, "name"))},
            {"name", text(document, "name")},
            {"module", module.name()},
            {"folder", text(document, "folder")},
            {"type", text(document, "type")},
            {"documentation", text(document, "documentation")},
            {"properties", propertyList(document.value("properties", Json::object()))},
            {"parameters", list(document, "parameters")},
            {"mapping", list(document, "mapping")},
            {"resources", list(document, "resources")},
            {"roles", list(document, "roles")},
            {"links", list(document, "links")},
            {"code", list(document, "code")},
            {"source", documentSource(module, document)}};
}

}  // namespace

// Checks the arguments first and looks the document up only then, so a bad --type is reported even
// when the name is wrong as well.
Answer runDocument(Context& context) {
    const auto& invocation = context.invocation();
    const auto& name = invocation.positional(0, "NAME");
    const auto type = invocation.value("--type");
    if (!type) throw usageFailure("the following required arguments were not provided: --type <TYPE>");
    // An unknown type exits with 1, the default of Failure, while a missing --type above exits
    // with 2.
    if (std::find(std::begin(documentTypes), std::end(documentTypes), *type) == std::end(documentTypes))
        throw Failure("qap doc cannot show documents of type " + *type);
    auto& project = context.project();
    const auto found = project.document(name);
    // The result must be tested before its item is dereferenced. A document that exists under
    // another type gets the same sentence as one that does not exist.
    if (!found || text(*found.item, "type") != *type)
        throw Failure("there is no " + *type + " " + name + " in " + project.name());
    return Json{{"document", documentShape(*found.module, *found.item)}};
}

}  // namespace qap
