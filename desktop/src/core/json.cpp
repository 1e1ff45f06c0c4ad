#include "json.hpp"

namespace korvane {

std::string writeJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string writeJsonPretty(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

bool startsWithByteOrderMark(std::string_view text) { return text.starts_with("\xEF\xBB\xBF"); }

std::optional<Json> parseJson(std::string_view text) {
    // nlohmann skips a leading byte-order mark; JSON texts here must not have one.
    if (startsWithByteOrderMark(text)) return std::nullopt;
    // No exceptions: a discarded value marks a parse failure. Comments stay refused.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

}  // namespace korvane
