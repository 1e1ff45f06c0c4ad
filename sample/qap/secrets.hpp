#pragma once

#include <string>

#include "json.hpp"

namespace qap {

// Secrets (demo-user passwords, the Portal token) are kept only as hashes.

// A salted PBKDF2-SHA256 record of a password: {scheme, iterations, salt, hash}.
Json hashPassword(const std::string& password);
bool verifyPassword(const std::string& password, const Json& record);
// SHA-256 of the text, in lower-case hexadecimal.
std::string sha256Hex(const std::string& text);

}  // namespace qap
