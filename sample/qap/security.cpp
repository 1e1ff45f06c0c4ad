// qap security: module roles, who may open pages and run flows, and entity access rules; and
// the changes of both (--grant/--revoke, --grant-entity/--revoke-entity).
#include <algorithm>
#include <set>

#include "context.hpp"
#include "failure.hpp"

namespace qap {

namespace {

// Attributes by name, then the associations the entity owns, by qualified name.
std::vector<std::string> membersOf(Project& project, const Module& module, const Json& entity) {
    // These names are the keys of a rule's members and the ones accepted after read: and write:,
    // so both must be spelled as they are here.
    std::vector<std::string> out;
    for (const auto& attribute : list(entity, "attributes")) out.push_back(text(attribute, "name"));
    const auto self = module.qualify(text(entity, "name"));
    // Looks through all modules, because an association may be kept in another module than the
    // entity it starts from.
    for (auto& other : project.modules())
        for (const auto& association : list(other.data, "associations"))
            if (text(association, "from") == self) out.push_back(other.qualify(text(association, "name")));
    return out;
}

// Lists each current member, whether or not the rule has an entry for it. With default ReadOnly
// and an entry of ReadWrite for Name, the members Name and Price come out as ReadWrite and
// ReadOnly. Entries for names that are no longer members are left out.
Json ruleShape(const Json& rule, const std::vector<std::string>& members) {
    const auto fallback = text(rule, "defaultMemberAccess", "None");
    Json memberList = Json::array();
    const auto& stored = rule.contains("members") ? rule["members"] : Json::object();
    for (const auto& member : members)
        memberList.push_back({{"name", member}, {"access", text(stored, member, fallback)}});
    return {{"roles", list(rule, "roles")},
            {"create", flag(rule, "create")},
            {"read", flag(rule, "read")},
            {"write", flag(rule, "write")},
            {"delete", flag(rule, "delete")},
            {"xpath", text(rule, "xpath")},
            {"defaultMemberAccess", fallback},
            {"members", std::move(memberList)}};
}

Json entityShape(Project& project, const Module& module, const Json& entity) {
    const auto members = membersOf(project, module, entity);
    Json rules = Json::array();
    for (const auto& rule : list(entity, "accessRules")) rules.push_back(ruleShape(rule, members));
    return {{"qualifiedName", module.qualify(text(entity, "name"))},
            {"name", text(entity, "name")},
            {"rules", std::move(rules)}};
}

Json documentShape(const Module& module, const Json& document, const std::string& type) {
    Json out = {{"qualifiedName", module.qualify(text(document, "name"))},
                {"name", text(document, "name")},
                {"folder", text(document, "folder")},
                {"type", type},
                {"excluded", flag(document, "excluded")},
                {"roles", list(document, "allowedRoles")}};
    // The same text makes changeDocumentAccess refuse a change, so the listing shows beforehand
    // which documents are affected.
    if (document.contains("securityError")) out["error"] = text(document, "securityError");
    return out;
}

Json moduleShape(Project& project, const Module& module) {
    Json roles = Json::array();
    for (const auto& role : list(module.data, "roles"))
        roles.push_back({{"name", text(role, "name")},
                         {"qualifiedName", module.qualify(text(role, "name"))},
                         {"description", text(role, "description")}});
    Json documents = Json::array();
    // Layouts, snippets and other kinds in this list are left out; an entry without a kind counts
    // as a page.
    for (const auto& page : list(module.data, "pages"))
        if (text(page, "kind", "page") == "page") documents.push_back(documentShape(module, page, "page"));
    for (const auto& flow : list(module.data, "flows"))
        documents.push_back(documentShape(module, flow, text(flow, "kind", "microflow")));
    Json entities = Json::array();
    for (const auto& entity : list(module.data, "entities")) entities.push_back(entityShape(project, module, entity));
    return {{"module", module.name()},
            {"origin", module.origin()},
            {"roles", std::move(roles)},
            {"documents", std::move(documents)},
            {"entities", std::move(entities)}};
}

// The module role's qualified name as the model spells it.
std::string checkRole(Project& project, const std::string& role, const std::string& moduleName) {
    // The lookup forgives case, so callers must go on with the returned name: stored roles are
    // compared exactly. The role has to come from the module of the element itself, so a role of
    // another module is refused even if it exists.
    const auto found = project.moduleRole(role);
    if (!found || found.module->name() != moduleName)
        throw Failure(role + " is not a module role of " + moduleName);
    return found.module->qualify(text(*found.item, "name"));
}

// Adds or removes one role in a document's allowedRoles and answers with its new shape. All checks
// come before the first change, so a failure leaves the loaded model as it was.
Json changeDocumentAccess(Project& project, const Invocation& invocation, bool grant) {
    const auto& name = invocation.positional(0, "DOCUMENT");
    const auto& role = invocation.positional(1, "MODULE_ROLE");
    if (invocation.positionals.size() > 2) throw usageFailure("unexpected argument '" + invocation.positionals[2] + "' found");
    Found found = project.page(name);
    std::string type = "page";
    // A layout or snippet may have the name, but it has no place here, so the search goes on among
    // the flows. A page wins over a flow of the same name.
    if (!found || text(*found.item, "kind", "page") != "page") {
        found = project.flow(name);
        if (found) type = text(*found.item, "kind", "microflow");
    }
    if (!found) throw Failure("there is no page, microflow or nanoflow " + name);
    auto& document = *found.item;
    if (document.contains("securityError"))
        throw Failure("cannot change who may use " + found.module->qualify(text(document, "name")) + ": " +
                      text(document, "securityError"));
    const auto qualifiedRole = checkRole(project, role, found.module->name());
    // The [] adds the key when it is absent, and the next line turns that null into an empty list.
    auto& roles = document["allowedRoles"];
    if (!roles.is_array()) roles = Json::array();
    const auto at = std::find(roles.begin(), roles.end(), Json(qualifiedRole));
    // Granting a role that is there, or revoking one that is not, changes nothing and is no error.
    if (grant && at == roles.end()) roles.push_back(qualifiedRole);
    if (!grant && at != roles.end()) roles.erase(at);
    project.save(*found.module);
    return documentShape(*found.module, document, type);
}

// Returns the higher of the two levels: raise("ReadWrite", "ReadOnly") stays ReadWrite, while
// "None" becomes ReadOnly. A value other than ReadWrite or ReadOnly ranks as None.
std::string raise(const std::string& access, const std::string& at_least) {
    const auto rank = [](const std::string& value) { return value == "ReadWrite" ? 2 : value == "ReadOnly" ? 1 : 0; };
    return rank(access) >= rank(at_least) ? access : at_least;
}

// The counterpart of raise, returning the lower level: cap("ReadWrite", "ReadOnly") gives
// ReadOnly, and "None" stays None.
std::string cap(const std::string& access, const std::string& at_most) {
    const auto rank = [](const std::string& value) { return value == "ReadWrite" ? 2 : value == "ReadOnly" ? 1 : 0; };
    return rank(access) <= rank(at_most) ? access : at_most;
}

// Changes one right of a rule. Read and write of the entity follow its members: giving read
// gives every member at least read, taking write leaves them at most read.
void applyRight(Json& rule, const std::vector<std::string>& members, const std::string& right, bool grant,
                const std::string& entityName) {
    auto& stored = rule["members"];
    if (!stored.is_object()) stored = Json::object();
    // A copy, so it still holds the old default after setAll has written the new one.
    const auto fallback = text(rule, "defaultMemberAccess", "None");
    // Writes an entry for each member and changes the default too, so that a member without an
    // entry, such as one added later, gets the same treatment. Levels are worked out one by one:
    // granting read with Name at ReadWrite and Price at None leaves Name alone and lifts Price to
    // ReadOnly.
    auto setAll = [&](auto change) {
        for (const auto& member : members) stored[member] = change(text(stored, member, fallback));
        rule["defaultMemberAccess"] = change(fallback);
    };
    // These two concern whole objects, so the members stay as they are.
    if (right == "create" || right == "delete") {
        rule[right] = grant;
    } else if (right == "read") {
        rule["read"] = grant;
        if (grant) {
            setAll([](const std::string& access) { return raise(access, "ReadOnly"); });
        } else {
            // Write does not outlast read: the flag goes too, and the members fall to None rather
            // than to a lower level.
            rule["write"] = false;
            setAll([](const std::string&) { return std::string("None"); });
        }
    } else if (right == "write") {
        rule["write"] = grant;
        if (grant) {
            // Write brings read with it, the other half of the rule that revoking read ends write.
            rule["read"] = true;
            setAll([](const std::string& access) { return raise(access, "ReadWrite"); });
        } else {
            // Only lowers: members at ReadWrite become ReadOnly, those at None stay None, and the
            // rule's read flag is not touched.
            setAll([](const std::string& access) { return cap(access, "ReadOnly"); });
        }
    } else if (right == "all") {
        for (const char* key : {"create", "read", "write", "delete"}) rule[key] = grant;
        setAll([&](const std::string&) { return std::string(grant ? "ReadWrite" : "None"); });
    } else if (right.starts_with("read:") || right.starts_with("write:")) {
        const bool isWrite = right.starts_with("write:");
        // Cuts at the first colon and keeps the rest whole, so write:Sales.Order_Customer names
        // the association Sales.Order_Customer.
        const auto member = right.substr(right.find(':') + 1);
        if (std::find(members.begin(), members.end(), member) == members.end())
            throw Failure(entityName + " has no attribute or association " + member);
        const auto current = text(stored, member, fallback);
        if (grant) {
            // A single member gets its own entry and the default stays. With default ReadWrite,
            // revoking write:Price stores ReadOnly for Price alone. A grant also turns on the
            // rule's read, while a revoke leaves the rule's flags as they are.
            stored[member] = raise(current, isWrite ? "ReadWrite" : "ReadOnly");
            rule["read"] = true;
        } else {
            stored[member] = isWrite ? cap(current, "ReadOnly") : "None";
        }
    } else {
        throw Failure("unknown right " + right +
                      ": use create, read, write, delete, all, read:<member> or write:<member>");
    }
}

// Finds the access rule for exactly the given roles, changes one right in it and saves the module.
// A grant makes the rule when there is none; a revoke needs an existing one.
Json changeEntityAccess(Project& project, const Invocation& invocation, bool grant) {
    const auto& name = invocation.positional(0, "ENTITY");
    auto roles = splitList(invocation.positional(1, "MODULE_ROLES"));
    const auto& right = invocation.positional(2, "RIGHT");
    const auto where = invocation.value("--where");
    const auto found = project.entity(name);
    if (!found) throw Failure("there is no entity " + name);
    auto& entity = *found.item;
    const auto entityName = found.module->qualify(text(entity, "name"));
    if (roles.empty()) throw Failure("name at least one module role of " + found.module->name());
    // Puts the model's spelling in place of what was typed, since the roles are compared with
    // those stored in the rules.
    for (auto& role : roles) role = checkRole(project, role, found.module->name());
    const std::set<std::string> wanted(roles.begin(), roles.end());

    auto& rules = entity["accessRules"];
    if (!rules.is_array()) rules = Json::array();
    // Compares as sets, so order and repeats do not matter, but the roles must be the same ones: a
    // rule for User and Admin is not found by User alone.
    auto matches = [&](const Json& rule, bool checkXpath) {
        const auto& have = list(rule, "roles");
        const std::set<std::string> roleSet(have.begin(), have.end());
        return roleSet == wanted && (!checkXpath || text(rule, "xpath") == where.value_or(""));
    };
    // With --where the XPath must be equal too, which tells apart several rules for the same
    // roles. Without it the first rule for the roles is taken, whatever its XPath.
    auto at = std::find_if(rules.begin(), rules.end(), [&](const Json& rule) { return matches(rule, where.has_value()); });
    if (at == rules.end() && !where) at = std::find_if(rules.begin(), rules.end(), [&](const Json& r) { return matches(r, false); });
    if (at == rules.end()) {
        if (!grant) throw Failure(entityName + " has no access rule for exactly the roles " + invocation.positional(1, ""));
        // A new rule starts with no rights at all, so that afterwards it holds just what
        // applyRight grants.
        rules.push_back({{"roles", roles}, {"create", false}, {"read", false}, {"write", false}, {"delete", false},
                         {"xpath", where.value_or("")}, {"defaultMemberAccess", "None"}, {"members", Json::object()}});
        // push_back may move the array's items, so the iterator has to be taken again.
        at = rules.end() - 1;
    }
    // Taking everything away removes the rule itself instead of leaving one that grants nothing.
    if (!grant && right == "all") {
        rules.erase(at);
    } else {
        if (grant && where) (*at)["xpath"] = *where;
        applyRight(*at, membersOf(project, *found.module, entity), right, grant, entityName);
    }
    // Comes last, so a right or member that applyRight refuses leaves the module's file as it was.
    project.save(*found.module);
    return entityShape(project, *found.module, entity);
}

}  // namespace

Answer runSecurity(Context& context) {
    const auto& invocation = context.invocation();
    auto& project = context.project();
    int modes = 0;
    // Each option present counts as one, so a sum above 1 means that options were combined.
    for (const char* mode : {"--grant", "--revoke", "--grant-entity", "--revoke-entity"}) modes += invocation.has(mode);
    if (modes > 1) throw usageFailure("use one of --grant, --revoke, --grant-entity and --revoke-entity at a time");
    if (invocation.has("--grant") || invocation.has("--revoke"))
        return Json{{"document", changeDocumentAccess(project, invocation, invocation.has("--grant"))}};
    if (invocation.has("--grant-entity") || invocation.has("--revoke-entity"))
        return Json{{"entity", changeEntityAccess(project, invocation, invocation.has("--grant-entity"))}};
    if (!invocation.positionals.empty()) throw usageFailure("unexpected argument '" + invocation.positionals[0] + "' found");
    // Without an option the command only reads, and lists the modules whose origin is not system.
    Json modules = Json::array();
    for (auto& module : project.modules())
        if (module.origin() != "system") modules.push_back(moduleShape(project, module));
    return Json{{"project", project.name()}, {"modules", std::move(modules)}};
}

}  // namespace qap
