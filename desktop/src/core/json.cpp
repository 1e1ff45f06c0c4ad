#include "json.hpp"

namespace korvane {
namespace {

// nlohmann's own tree builder, behind a count of the levels open: the reader stops at the first
// container past the limit, before it has built (or allocated) anything for it.
class LimitedReader {
public:
    LimitedReader(Json& result, const OuterKeyCheck& checkOuterKey)
        : builder_(result, /*allow_exceptions=*/false), checkOuterKey_(checkOuterKey) {}

    bool null() { return builder_.null(); }
    bool boolean(bool value) { return builder_.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return builder_.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return builder_.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return builder_.number_float(value, text);
    }
    bool string(Json::string_t& value) { return builder_.string(value); }
    bool binary(Json::binary_t& value) { return builder_.binary(value); }
    bool start_object(std::size_t size) { return enter() && builder_.start_object(size); }
    bool key(Json::string_t& key) {
        if (depth_ == 1 && checkOuterKey_ && !checkOuterKey_(key)) return false;
        return builder_.key(key);
    }
    bool end_object() {
        --depth_;
        return builder_.end_object();
    }
    bool start_array(std::size_t size) { return enter() && builder_.start_array(size); }
    bool end_array() {
        --depth_;
        return builder_.end_array();
    }
    template <typename Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        return builder_.parse_error(position, token, error);
    }

    bool failed() const { return builder_.is_errored(); }

private:
    bool enter() { return ++depth_ <= kMaxJsonDepth; }

    nlohmann::detail::json_sax_dom_parser<Json> builder_;
    const OuterKeyCheck& checkOuterKey_;
    std::size_t depth_ = 0;
};

}  // namespace

std::string writeJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string writeJsonPretty(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

bool startsWithByteOrderMark(std::string_view text) { return text.starts_with("\xEF\xBB\xBF"); }

std::optional<Json> parseJson(std::string_view text, const OuterKeyCheck& checkOuterKey) {
    // nlohmann skips a leading byte-order mark; JSON texts here must not have one.
    if (startsWithByteOrderMark(text)) return std::nullopt;
    Json parsed;
    LimitedReader reader(parsed, checkOuterKey);
    // Strict: nothing but white space after the value. Comments stay refused.
    const bool read = Json::sax_parse(text.begin(), text.end(), &reader, Json::input_format_t::json,
                                      /*strict=*/true, /*ignore_comments=*/false);
    if (!read || reader.failed()) return std::nullopt;
    return parsed;
}

}  // namespace korvane
