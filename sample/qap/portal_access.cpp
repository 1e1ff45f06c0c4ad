/*
 * Decides whether a Portal command may run. `requirePortalAccess` checks in a fixed order and
 * throws at the first failure: the form of the token in the environment variable, then whether a
 * token exists at all, then the scope for the area. The variable takes precedence over the token
 * file, which is only tested for existence here.
 */
#include "portal_access.hpp"

#include <cstdlib>

#include "failure.hpp"
#include "json.hpp"

namespace qap {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

fs::path tokenFile() {
    const auto config = environment("XDG_CONFIG_HOME");
    const auto home = environment("HOME");
    const fs::path base = !config.empty() ? fs::path(config) : fs::path(home.empty() ? "." : home) / ".config";
    return base / "qap-sample" / "token.json";
}

std::string tokenSource() {
    if (!environment(kTokenVariable).empty()) return "variable";
    // With the error code, a path that cannot be examined counts as no token instead of throwing.
    std::error_code error;
    return fs::exists(tokenFile(), error) ? "store" : "";
}

bool isWellFormedToken(const std::string& token) {
    if (token.size() < 20 || token.size() > 256) return false;
    // Unsigned, because `std::isalnum` is undefined for negative values, which a plain char can
    // hold.
    for (unsigned char c : token)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

bool lacksScope(const std::string& area) {
    return !area.empty() && equalsIgnoringCase(environment("QAP_SAMPLE_MISSING_SCOPE"), area);
}

void requirePortalAccess(const std::string& area) {
    const auto variable = environment(kTokenVariable);
    if (!variable.empty() && !isWellFormedToken(variable))
        throw Failure("the Mendix Portal refused the token in MENDIX_TOKEN: it is not a personal access token");
    if (variable.empty() && tokenSource().empty())
        throw Failure("not logged in to the Mendix Portal: run qap login with a personal access token");
    if (lacksScope(area))
        throw Failure("the Mendix Portal refused the request: the token lacks the scopes mx:" + area + ":read and mx:" +
                      area + ":write");
}

}  // namespace qap
