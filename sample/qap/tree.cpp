// qap tree: the App Explorer's modules, folders and documents.
#include <algorithm>

#include "context.hpp"
#include "model_shapes.hpp"

namespace qap {

namespace {

// A folder passes an empty qualified name and gets no such key. The children array is there even
// when empty, so folderNode can descend into any folder.
Json node(const std::string& type, const std::string& name, const std::string& qualifiedName) {
    Json out = {{"type", type}, {"name", name}};
    if (!qualifiedName.empty()) out["qualifiedName"] = qualifiedName;
    out["children"] = Json::array();
    return out;
}

// Folders first, then documents, each by name ignoring case, as Studio Pro lists them.
void sortLevel(Json& children) {
    // The sort is stable, so names that differ only in case keep their model order.
    std::stable_sort(children.begin(), children.end(), [](const Json& a, const Json& b) {
        const bool folderA = text(a, "type") == "folder", folderB = text(b, "type") == "folder";
        if (folderA != folderB) return folderA;
        return lower(text(a, "name")) < lower(text(b, "name"));
    });
    for (auto& child : children)
        if (text(child, "type") == "folder") sortLevel(child["children"]);
}

// Walks the path from the given level, adding folders that are missing, and returns the children
// of the last one. Orders/Edit gives Edit inside Orders; an empty path returns the level itself,
// and empty parts are skipped. Use the result at once, as adding to a level above may move it.
Json& folderNode(Json& children, const std::string& path) {
    Json* level = &children;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = path.find('/', start);
        const auto name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!name.empty()) {
            auto found = std::find_if(level->begin(), level->end(), [&](const Json& child) {
                // Exact comparison, so Orders and orders are two folders, although sorting ignores
                // case.
                return text(child, "type") == "folder" && text(child, "name") == name;
            });
            if (found == level->end()) {
                level->push_back(node("folder", name, ""));
                // Adding may move the items, so the iterator is taken again.
                found = level->end() - 1;
            }
            level = &(*found)["children"];
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return *level;
}

Json moduleNode(const Module& module) {
    Json children = Json::array();
    Json domainModel = node("domainmodel", "Domain model", module.name());
    for (const auto& entity : list(module.data, "entities"))
        domainModel["children"].push_back(
            node("entity", text(entity, "name"), module.qualify(text(entity, "name"))));
    // Added before the sorted documents and kept out of their sorting, so the domain model stays
    // first.
    children.push_back(std::move(domainModel));

    Json documents = Json::array();
    auto add = [&](const Json& element, const std::string& type) {
        folderNode(documents, text(element, "folder"))
            .push_back(node(type, text(element, "name"), module.qualify(text(element, "name"))));
    };
    for (const auto& element : list(module.data, "enumerations")) add(element, "enumeration");
    for (const auto& element : list(module.data, "flows")) add(element, text(element, "kind", "microflow"));
    for (const auto& element : list(module.data, "pages")) add(element, text(element, "kind", "page"));
    for (const auto& element : list(module.data, "documents")) add(element, text(element, "type"));
    for (const auto& element : list(module.data, "others")) add(element, text(element, "type"));
    // Sorted once, after the last element is in, because folders are still being created until
    // then.
    sortLevel(documents);
    for (auto& document : documents) children.push_back(std::move(document));

    Json out = {{"name", module.name()}, {"origin", module.origin()}};
    if (!text(module.data, "source").empty()) out["source"] = text(module.data, "source");
    out["children"] = std::move(children);
    return out;
}

}  // namespace

Answer runTree(Context& context) {
    // Modules stay in the order of the project's list, and those of origin system are included.
    Json modules = Json::array();
    for (const auto& module : context.project().modules()) modules.push_back(moduleNode(module));
    return Json{{"modules", std::move(modules)}};
}

}  // namespace qap
