/*
 * Gives the other code tolerant access to JSON members, the two ways of writing JSON, and small
 * text helpers. text, flag and list never fail on a missing member or one of the wrong type but
 * give a default, so callers can read model data without testing it first. The text helpers work
 * on bytes and leave everything outside ASCII unchanged.
 */
#include "json.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace qap {

// Nothing is converted: a member holding the number 5 gives the fallback, not "5".
std::string text(const Json& object, std::string_view key, const std::string& fallback) {
    if (!object.is_object()) return fallback;
    const auto found = object.find(std::string(key));
    if (found == object.end() || !found->is_string()) return fallback;
    return found->get<std::string>();
}

bool flag(const Json& object, std::string_view key, bool fallback) {
    if (!object.is_object()) return fallback;
    const auto found = object.find(std::string(key));
    if (found == object.end() || !found->is_boolean()) return fallback;
    return found->get<bool>();
}

// Returns a reference into the object, or to one shared empty array, so nothing is copied. The
// object must outlive the result; a temporary passed here would leave it dangling.
const Json& list(const Json& object, std::string_view key) {
    static const Json empty = Json::array();
    if (!object.is_object()) return empty;
    const auto found = object.find(std::string(key));
    if (found == object.end() || !found->is_array()) return empty;
    return *found;
}

std::string writeAnswer(const Json& value, bool pretty) {
    // An indent of -1 puts everything on one line. Invalid UTF-8 is replaced, where the default
    // handler would throw.
    return value.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string writeDataFile(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string lower(std::string_view value) {
    std::string out(value);
    // Adding 32 turns 'A' (65) into 'a' (97). Unlike tolower, this does not depend on the locale.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return lower(a) == lower(b); }

std::string trim(std::string_view value) {
    const auto first = value.find_first_not_of(" \t\r\n");
    // Text of nothing but white space has no first character to keep and gives "".
    if (first == std::string_view::npos) return "";
    const auto last = value.find_last_not_of(" \t\r\n");
    return std::string(value.substr(first, last - first + 1));
}

std::vector<std::string> splitList(std::string_view joined, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // start may equal the size after a final separator: for "a," it becomes 2, the last part is
    // empty and is dropped. "a,,b" gives "a" and "b".
    while (start <= joined.size()) {
        const auto end = joined.find(separator, start);
        const auto part = trim(joined.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!part.empty()) out.push_back(part);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

std::string utcTimestamp() {
    const auto time = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // Fills the caller's own structure, where gmtime would use a shared one.
    gmtime_r(&time, &utc);
    // With a four-digit year the text takes 20 characters and a closing null, well within 32.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

}  // namespace qap
