// qap page --list and qap page <name> --type <kind>: pages, layouts, snippets and building
// blocks, and the widget tree of one of them.
#include "context.hpp"
#include "failure.hpp"
#include "mdl.hpp"
#include "model_shapes.hpp"

namespace qap {

namespace {

const char* const kinds[] = {"page", "layout", "snippet", "buildingblock"};

// Shapes a widget and, by recursion, its children. The counter goes up for each widget before its
// children are visited, including widgets with an id of their own, so a made-up id is the widget's
// place in reading order: if the second widget has an id, the third still becomes w3.
Json widgetShape(const Json& widget, int& counter) {
    ++counter;
    Json out = {{"id", widget.contains("id") ? text(widget, "id") : "w" + std::to_string(counter)},
                {"type", text(widget, "type")},
                {"widgetId", widget.contains("widgetId") ? Json(text(widget, "widgetId")) : Json(nullptr)}};
    if (widget.contains("name")) out["name"] = text(widget, "name");
    out["properties"] = propertyList(widget.value("properties", Json::object()));
    out["opens"] = list(widget, "opens");
    out["entities"] = list(widget, "entities");
    out["partial"] = flag(widget, "partial");
    Json children = Json::array();
    for (const auto& child : list(widget, "children")) children.push_back(widgetShape(child, counter));
    out["children"] = std::move(children);
    // Each widget carries its own MDL, written from the default depth 0 however deep it sits in
    // the tree.
    out["source"] = widgetSource(widget);
    return out;
}

Json pageShape(const Module& module, const Json& page) {
    Json widgets = Json::array();
    // One counter runs through all top-level widgets; starting again for each would hand out w1
    // more than once on a page.
    int counter = 0;
    for (const auto& widget : list(page, "widgets")) widgets.push_back(widgetShape(widget, counter));
    return {{"qualifiedName", module.qualify(text(page, "name"))},
            {"name", text(page, "name")},
            {"module", module.name()},
            {"folder", text(page, "folder")},
            {"kind", text(page, "kind", "page")},
            {"excluded", flag(page, "excluded")},
            {"documentation", text(page, "documentation")},
            {"layout", page.contains("layout") ? Json(text(page, "layout")) : Json(nullptr)},
            {"title", text(page, "title")},
            {"parameters", list(page, "parameters")},
            {"properties", propertyList(page.value("properties", Json::object()))},
            {"roles", list(page, "allowedRoles")},
            {"widgets", std::move(widgets)},
            {"source", pageSource(module, page)}};
}

}  // namespace

Answer runPages(Context& context) {
    const auto& invocation = context.invocation();
    auto& project = context.project();
    if (invocation.has("--list")) {
        if (!invocation.positionals.empty() || invocation.has("--type"))
            throw usageFailure("the argument '--list' cannot be used with '<NAME>' or '--type'");
        Json pages = Json::array();
        for (const auto& module : project.modules())
            for (const auto& page : list(module.data, "pages"))
                pages.push_back(listItem(module, page, text(page, "kind", "page")));
        return Json{{"pages", std::move(pages)}};
    }
    const auto& name = invocation.positional(0, "NAME");
    const auto kind = invocation.value("--type").value_or("page");
    // Checked before the lookup, so a mistyped kind is reported as a usage error and not as a
    // missing page.
    if (std::find(std::begin(kinds), std::end(kinds), kind) == std::end(kinds))
        throw usageFailure("invalid value '" + kind + "' for '--type <KIND>': use page, layout, snippet or buildingblock");
    const auto found = project.page(name);
    if (!found) throw Failure("there is no " + kind + " " + name + " in " + project.name());
    // An element stored without a kind counts as a page, the same default that the list uses. A
    // name that exists under another kind gets its own message, telling the user which --type to
    // pass.
    const auto actual = text(*found.item, "kind", "page");
    if (actual != kind) throw Failure(found.module->qualify(text(*found.item, "name")) + " is a " + actual + ", not a " + kind);
    // A single page is still wrapped in an array, so `pages` is a list with and without --list.
    return Json{{"pages", Json::array({pageShape(*found.module, *found.item)})}};
}

}  // namespace qap
