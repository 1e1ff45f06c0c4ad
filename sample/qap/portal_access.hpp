#pragma once

#include <string>

#include "files.hpp"

namespace qap {

// The Portal token: kept as a hash in a file only the user can read, or taken from MENDIX_TOKEN.

constexpr const char* kTokenVariable = "MENDIX_TOKEN";

fs::path tokenFile();
// "variable", "store" or "" (none).
std::string tokenSource();
bool isWellFormedToken(const std::string& token);
// Fails as the Portal would when there is no usable token, or it lacks the scope `area`
// ("epics" or "feedback"; empty for stories, which every token may read).
void requirePortalAccess(const std::string& area);
// Whether the token lacks the scopes of `area` (switched on for tests by QAP_SAMPLE_MISSING_SCOPE).
bool lacksScope(const std::string& area);

}  // namespace qap
