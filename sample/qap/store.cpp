/*
 * Opens a project folder and finds elements in it by qualified name. Project::open reads app.json,
 * and modules() loads the module files it lists on first use and keeps them. The lookups go
 * through find, which returns pointers into that loaded data. Changes made through them stay in
 * memory until save is called for the module that holds the element.
 */
#include "store.hpp"

#include "failure.hpp"

namespace qap {

std::string moduleOf(const std::string& qualifiedName) {
    const auto dot = qualifiedName.find('.');
    return dot == std::string::npos ? qualifiedName : qualifiedName.substr(0, dot);
}

std::string shortName(const std::string& qualifiedName) {
    const auto dot = qualifiedName.find('.');
    return dot == std::string::npos ? qualifiedName : qualifiedName.substr(dot + 1);
}

Project Project::open(const std::string& mprPath) {
    Project project;
    // Made absolute so that later reads and writes do not depend on the working directory.
    project.mpr_ = fs::absolute(fs::path(mprPath)).lexically_normal();
    // With an error code these checks do not throw; a path that cannot be examined counts as
    // missing.
    std::error_code error;
    if (!fs::exists(project.mpr_, error))
        throw Failure("the project " + project.mpr_.string() + " does not exist");
    if (!fs::is_regular_file(project.mpr_, error) || lower(project.mpr_.extension().string()) != ".mpr")
        throw Failure(project.mpr_.string() + " is not a Mendix project file: pass the .mpr file with -p");
    project.folder_ = project.mpr_.parent_path();
    const auto appFile = project.folder_ / "mprcontents" / "app.json";
    if (!fs::exists(appFile, error))
        throw Failure("cannot read the project " + project.mpr_.string() + ": mprcontents/app.json is missing");
    project.app_ = readJsonFile(appFile);
    return project;
}

void Project::saveApp() { writeJsonFile(folder_ / "mprcontents" / "app.json", app_); }

// Filled once and never resized here, so Module and Found pointers stay valid between calls. A
// later change to the module list in app() does not reach modules already loaded.
std::vector<Module>& Project::modules() {
    if (modules_) return *modules_;
    modules_.emplace();
    for (const auto& name : list(app_, "modules")) {
        if (!name.is_string()) continue;
        Module module;
        module.file = folder_ / "mprcontents" / "modules" / (name.get<std::string>() + ".json");
        module.data = readJsonFile(module.file);
        modules_->push_back(std::move(module));
    }
    return *modules_;
}

// The exact pass comes first, so of two names that differ only in case the one written is found.
Module* Project::module(const std::string& name) {
    for (auto& module : modules())
        if (module.name() == name) return &module;
    for (auto& module : modules())
        if (equalsIgnoringCase(module.name(), name)) return &module;
    return nullptr;
}

void Project::save(const Module& module) { writeJsonFile(module.file, module.data); }

Found Project::find(const std::string& listName, const std::string& qualifiedName) {
    Module* owner = module(moduleOf(qualifiedName));
    // Tests for the list before using [], which would otherwise add an empty entry to the data
    // that a later save would write out.
    if (!owner || !owner->data.contains(listName)) return {};
    const auto wanted = shortName(qualifiedName);
    auto& items = owner->data[listName];
    for (auto& item : items)
        if (text(item, "name") == wanted) return {owner, &item};
    for (auto& item : items)
        if (equalsIgnoringCase(text(item, "name"), wanted)) return {owner, &item};
    return {};
}

Found Project::entity(const std::string& qualifiedName) { return find("entities", qualifiedName); }
Found Project::enumeration(const std::string& qualifiedName) { return find("enumerations", qualifiedName); }
Found Project::association(const std::string& qualifiedName) { return find("associations", qualifiedName); }
Found Project::flow(const std::string& qualifiedName) { return find("flows", qualifiedName); }
Found Project::page(const std::string& qualifiedName) { return find("pages", qualifiedName); }
Found Project::document(const std::string& qualifiedName) { return find("documents", qualifiedName); }
Found Project::moduleRole(const std::string& qualifiedName) { return find("roles", qualifiedName); }

}  // namespace qap
