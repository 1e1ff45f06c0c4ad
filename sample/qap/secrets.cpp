/*
 * Turns passwords into salted PBKDF2 records and checks them by deriving the hash again with the
 * salt and iteration count from the record. sha256Hex is separate: a plain digest without salt, so
 * equal texts give equal results.
 */
#include "secrets.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

#include "failure.hpp"

namespace qap {

namespace {

// Applies to new records; verifyPassword prefers the count stored in the record, so a change here
// leaves older records valid.
constexpr int kIterations = 120000;

std::string hex(const unsigned char* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: the byte 0xA7 becomes "a7".
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::vector<unsigned char> unhex(const std::string& text) {
    std::vector<unsigned char> out;
    // Expects hex digits in pairs: a single last digit is dropped, and std::stoi throws when a
    // pair does not start with a number.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

std::string derive(const std::string& password, const std::vector<unsigned char>& salt, int iterations) {
    unsigned char key[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), sizeof key, key) != 1)
        throw Failure("cannot hash the password");
    return hex(key, sizeof key);
}

}  // namespace

Json hashPassword(const std::string& password) {
    std::vector<unsigned char> salt(16);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) throw Failure("no random source for the salt");
    return {{"scheme", "pbkdf2-sha256"},
            {"iterations", kIterations},
            {"salt", hex(salt.data(), salt.size())},
            {"hash", derive(password, salt, kIterations)}};
}

bool verifyPassword(const std::string& password, const Json& record) {
    // A record of another or no scheme fails before any hashing.
    if (text(record, "scheme") != "pbkdf2-sha256") return false;
    return derive(password, unhex(text(record, "salt")), record.value("iterations", kIterations)) == text(record, "hash");
}

std::string sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw Failure("cannot hash the token");
    return hex(digest, size);
}

}  // namespace qap
