#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files.hpp"
#include "json.hpp"

namespace qap {

// One module of the model: its data file under mprcontents/modules.
struct Module {
    fs::path file;
    Json data;

    std::string name() const { return text(data, "name"); }
    std::string origin() const { return text(data, "origin", "own"); }
    std::string qualify(const std::string& element) const { return name() + "." + element; }
};

// An element of the model found by qualified name, with the module that holds it.
struct Found {
    Module* module = nullptr;
    Json* item = nullptr;
    explicit operator bool() const { return item != nullptr; }
};

// The sample project: the .mpr placeholder, the model in mprcontents/ (app.json and one file
// per module) and the Portal data in portal/. Modules are read on first use and written back
// one file at a time, atomically.
class Project {
public:
    // Fails with a sentence when the path is not an .mpr of a project this stand-in can read.
    static Project open(const std::string& mprPath);

    const fs::path& mpr() const { return mpr_; }
    const fs::path& folder() const { return folder_; }
    std::string name() const { return mpr_.stem().string(); }
    fs::path qapFolder() const { return folder_ / ".qap"; }
    fs::path portalFolder() const { return folder_ / "portal"; }

    Json& app() { return app_; }
    void saveApp();

    std::vector<Module>& modules();
    Module* module(const std::string& name);
    void save(const Module& module);

    // Lookups by qualified name, exact first, else ignoring case.
    Found entity(const std::string& qualifiedName);
    Found enumeration(const std::string& qualifiedName);
    Found association(const std::string& qualifiedName);
    Found flow(const std::string& qualifiedName);
    Found page(const std::string& qualifiedName);
    Found document(const std::string& qualifiedName);
    // The module role, by qualified name; nullptr when the project has none of that name.
    Found moduleRole(const std::string& qualifiedName);

private:
    Found find(const std::string& listName, const std::string& qualifiedName);

    fs::path mpr_, folder_;
    Json app_;
    std::optional<std::vector<Module>> modules_;
};

std::string moduleOf(const std::string& qualifiedName);
std::string shortName(const std::string& qualifiedName);

}  // namespace qap
