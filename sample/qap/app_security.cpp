// qap app-security and qap demo-users: user roles, their module roles, the security settings and
// the demo users, and the changes of each. Demo-user passwords arrive on standard input and are
// stored only as salted hashes.
#include <algorithm>

#include "context.hpp"
#include "failure.hpp"
#include "secrets.hpp"

namespace qap {

namespace {

// Returns a reference into the project's own data, so changes made through it are changes to the
// project, which callers then store with saveApp. A missing or malformed member is replaced by an
// empty object, even when the caller only wants to read.
Json& security(Project& project) {
    auto& app = project.app();
    if (!app["security"].is_object()) app["security"] = Json::object();
    return app["security"];
}

Json& userRoles(Project& project) {
    auto& roles = security(project)["userRoles"];
    if (!roles.is_array()) roles = Json::array();
    return roles;
}

Json& demoUsers(Project& project) {
    auto& users = security(project)["demoUsers"];
    if (!users.is_array()) users = Json::array();
    return users;
}

// Ignores case and returns the first match, or null. The pointer leads into the userRoles array,
// so it must not be used after elements are added to or removed from that array.
Json* findUserRole(Project& project, const std::string& name) {
    for (auto& role : userRoles(project))
        if (equalsIgnoringCase(text(role, "name"), name)) return &role;
    return nullptr;
}

Json* findDemoUser(Project& project, const std::string& name) {
    for (auto& user : demoUsers(project))
        if (equalsIgnoringCase(text(user, "name"), name)) return &user;
    return nullptr;
}

// Compares exactly, case included, unlike findUserRole and findDemoUser. This is why callers store
// the name as the project spells it and not as it was typed.
bool contains(const Json& values, const std::string& value) {
    return std::find(values.begin(), values.end(), Json(value)) != values.end();
}

// Access is recorded on the pages, flows and entities, not on the role, so what a role may reach
// is found by scanning every module for its qualified name.
Json moduleRoleShape(Project& project, const Module& module, const Json& role) {
    const auto name = module.qualify(text(role, "name"));
    Json pages = Json::array(), microflows = Json::array(), entities = Json::array();
    for (auto& other : project.modules()) {
        for (const auto& page : list(other.data, "pages"))
            if (text(page, "kind", "page") == "page" && contains(list(page, "allowedRoles"), name))
                pages.push_back(other.qualify(text(page, "name")));
        // A flow without a kind counts as a microflow; flows of other kinds are left out. Pages
        // are treated the same way above.
        for (const auto& flow : list(other.data, "flows"))
            if (text(flow, "kind", "microflow") == "microflow" && contains(list(flow, "allowedRoles"), name))
                microflows.push_back(other.qualify(text(flow, "name")));
        for (const auto& entity : list(other.data, "entities"))
            for (const auto& rule : list(entity, "accessRules"))
                if (contains(list(rule, "roles"), name)) {
                    // Several rules of one entity may name the role, so the scan stops at the
                    // first and the entity is listed once.
                    entities.push_back(other.qualify(text(entity, "name")));
                    break;
                }
    }
    return {{"qualifiedName", name},
            {"name", text(role, "name")},
            {"module", module.name()},
            {"description", text(role, "description")},
            {"pages", std::move(pages)},
            {"microflows", std::move(microflows)},
            {"entities", std::move(entities)}};
}

// Gathers the settings, roles and modules into one answer. Demo users hold the names of their
// roles, so the list of users for each role is built here by turning that relation round.
Json appSecurityShape(Project& project) {
    const auto& settings = security(project);
    Json roles = Json::array();
    for (const auto& role : userRoles(project)) {
        Json users = Json::array();
        for (const auto& user : demoUsers(project))
            if (contains(list(user, "userRoles"), text(role, "name"))) users.push_back(text(user, "name"));
        roles.push_back({{"name", text(role, "name")},
                         {"description", text(role, "description")},
                         {"manageAll", flag(role, "manageAll")},
                         {"moduleRoles", list(role, "moduleRoles")},
                         {"demoUsers", std::move(users)}});
    }
    Json moduleRoles = Json::array(), modules = Json::array();
    for (auto& module : project.modules()) {
        modules.push_back({{"name", module.name()}, {"origin", module.origin()}});
        // Each role starts a new scan of all modules, so the work grows with the number of roles
        // times the size of the project.
        for (const auto& role : list(module.data, "roles")) moduleRoles.push_back(moduleRoleShape(project, module, role));
    }
    return {{"project", project.name()},
            {"securityLevel", text(settings, "securityLevel", "Production")},
            {"strictMode", flag(settings, "strictMode")},
            {"demoUsersEnabled", flag(settings, "demoUsersEnabled")},
            {"guestAccess", flag(settings, "guestAccess")},
            {"guestUserRole", text(settings, "guestUserRole")},
            {"adminUserRole", text(settings, "adminUserRole")},
            {"userRoles", std::move(roles)},
            {"moduleRoles", std::move(moduleRoles)},
            {"modules", std::move(modules)}};
}

// Accepts true and false in any case; other words such as "yes" or "1" fail with the setting's
// name in the message.
bool booleanValue(const std::string& setting, const std::string& value) {
    if (equalsIgnoringCase(value, "true")) return true;
    if (equalsIgnoringCase(value, "false")) return false;
    throw Failure(setting + " takes true or false, not " + value);
}

// Setting names must match exactly, while values may differ in case. Each refused value throws
// before saveApp is reached, so nothing is stored for it.
std::string setSetting(Project& project, const std::string& setting, const std::string& value) {
    auto& settings = security(project);
    if (setting == "SecurityLevel") {
        const auto wanted = lower(value);
        if (wanted != "off" && wanted != "prototype" && wanted != "production")
            throw Failure("SecurityLevel takes off, prototype or production, not " + value);
        // Stores one fixed spelling whatever was typed: "PRODUCTION" becomes "Production". The
        // message at the end still repeats the value as typed.
        settings["securityLevel"] = wanted == "off" ? "Off" : wanted == "prototype" ? "Prototype" : "Production";
    } else if (setting == "StrictMode") {
        settings["strictMode"] = booleanValue(setting, value);
    } else if (setting == "EnableDemoUsers") {
        settings["demoUsersEnabled"] = booleanValue(setting, value);
    } else if (setting == "EnableGuestAccess") {
        const bool on = booleanValue(setting, value);
        // Guest access can be switched on only once a guest role is set, so GuestUserRole has to
        // come first. Switching it off needs no role.
        if (on && text(settings, "guestUserRole").empty())
            throw Failure("guest access needs a user role for guests: set GuestUserRole first");
        settings["guestAccess"] = on;
    } else if (setting == "GuestUserRole") {
        const auto* role = findUserRole(project, value);
        if (!role) throw Failure("there is no user role " + value);
        settings["guestUserRole"] = text(*role, "name");
    } else {
        throw Failure("unknown setting " + setting +
                      ": use SecurityLevel, StrictMode, EnableDemoUsers, EnableGuestAccess or GuestUserRole");
    }
    project.saveApp();
    return setting + " is now " + value + ".";
}

// Grants or revokes one module role for a user role. Both names are looked up before anything is
// changed, so an unknown one leaves the project as it was.
std::string changeModuleRole(Project& project, const Invocation& invocation, bool grant) {
    const auto& userRole = invocation.positional(0, "USER_ROLE");
    const auto& moduleRole = invocation.positional(1, "MODULE_ROLE");
    auto* role = findUserRole(project, userRole);
    if (!role) throw Failure("there is no user role " + userRole);
    const auto found = project.moduleRole(moduleRole);
    if (!found) throw Failure("there is no module role " + moduleRole);
    // The name is built from the role that was found, not from the typed argument, because the
    // search below compares exactly.
    const auto name = found.module->qualify(text(*found.item, "name"));
    auto& roles = (*role)["moduleRoles"];
    if (!roles.is_array()) roles = Json::array();
    const auto at = std::find(roles.begin(), roles.end(), Json(name));
    // Granting a role already held, or revoking one not held, changes nothing and is no error; the
    // answer describes the resulting state either way.
    if (grant && at == roles.end()) roles.push_back(name);
    if (!grant && at != roles.end()) roles.erase(at);
    project.saveApp();
    return text(*role, "name") + (grant ? " now has " : " no longer has ") + name + ".";
}

// Turns the --roles text into role names as the project spells them. Every part must name an
// existing user role, and one unknown name refuses the whole list.
Json userRoleList(Project& project, const Invocation& invocation) {
    const auto joined = invocation.value("--roles");
    if (!joined) throw usageFailure("the following required arguments were not provided: --roles <ROLES>");
    Json roles = Json::array();
    for (const auto& part : splitList(*joined)) {
        const auto* role = findUserRole(project, part);
        if (!role) throw Failure("there is no user role " + part);
        // The same role written twice, or in two spellings that differ in case, is kept once
        // because the project's spelling is compared.
        if (!contains(roles, text(*role, "name"))) roles.push_back(text(*role, "name"));
    }
    if (roles.empty()) throw Failure("a demo user needs at least one user role");
    return roles;
}

std::string passwordFromInput(Context& context) {
    const auto password = context.inputLine();
    if (password.empty()) throw Failure("no password on standard input: pipe the password into qap demo-users");
    return password;
}

}  // namespace

Answer runAppSecurity(Context& context) {
    const auto& invocation = context.invocation();
    auto& project = context.project();
    int modes = 0;
    // Each has() adds 0 or 1, so the sum counts the modes given. None at all is allowed here and
    // means the report.
    for (const char* mode : {"--set", "--grant-role", "--revoke-role"}) modes += invocation.has(mode);
    if (modes > 1) throw usageFailure("use one of --set, --grant-role and --revoke-role at a time");
    if (invocation.has("--set")) {
        const auto message =
            setSetting(project, invocation.positional(0, "SETTING"), invocation.positional(1, "VALUE"));
        return Json{{"message", message}};
    }
    if (invocation.has("--grant-role") || invocation.has("--revoke-role"))
        return Json{{"message", changeModuleRole(project, invocation, invocation.has("--grant-role"))}};
    // The command table admits two positional arguments for the changing modes, so in the report
    // mode stray ones have to be refused here.
    if (!invocation.positionals.empty())
        throw usageFailure("unexpected argument '" + invocation.positionals[0] + "' found");
    return appSecurityShape(project);
}

Answer runDemoUsers(Context& context) {
    const auto& invocation = context.invocation();
    auto& project = context.project();
    int modes = 0;
    for (const char* mode : {"--add", "--change", "--password", "--drop"}) modes += invocation.has(mode);
    // Unlike app-security there is no report mode, so exactly one option is required. The code
    // further down relies on this when it picks the user's name.
    if (modes != 1) throw usageFailure("use one of --add, --change, --password and --drop");
    std::string message;
    if (const auto name = invocation.value("--add")) {
        const auto trimmed = trim(*name);
        if (trimmed.empty() || trimmed.find_first_of(" \t\r\n'") != std::string::npos)
            throw Failure("a user name has no spaces or quotes");
        if (findDemoUser(project, trimmed)) throw Failure("there already is a demo user named " + trimmed);
        // The roles are checked before the password is read, so a wrong role fails without waiting
        // for input. The user is added only once both are there.
        auto roles = userRoleList(project, invocation);
        const auto password = passwordFromInput(context);
        demoUsers(project).push_back({{"name", trimmed}, {"userRoles", std::move(roles)}, {"password", hashPassword(password)}});
        message = "Added the demo user " + trimmed + ".";
    } else {
        // The dereference relies on the mode count above: without --add, exactly one of these
        // three was given, and the parser does not accept any of them without a value.
        const auto given = *invocation.value(invocation.has("--change")     ? "--change"
                                             : invocation.has("--password") ? "--password"
                                                                            : "--drop");
        auto* user = findDemoUser(project, given);
        if (!user) throw Failure("there is no demo user named " + given);
        // Copied now because the drop branch erases the element that user points to, and the
        // message needs the name afterwards.
        const auto shown = text(*user, "name");
        if (invocation.has("--change")) {
            (*user)["userRoles"] = userRoleList(project, invocation);
            message = "Changed the user roles of " + shown + ".";
        } else if (invocation.has("--password")) {
            (*user)["password"] = hashPassword(passwordFromInput(context));
            message = "Gave " + shown + " a new password.";
        } else {
            auto& users = demoUsers(project);
            // erase needs an iterator, so the user is searched again by its whole value. An
            // earlier equal entry would have the same name and would already have been the one
            // findDemoUser returned.
            users.erase(std::find(users.begin(), users.end(), *user));
            message = "Deleted the demo user " + shown + ".";
        }
    }
    // The one save for all four modes. Failures above throw first, so a refused change is not
    // saved.
    project.saveApp();
    return Json{{"message", message}};
}

}  // namespace qap
