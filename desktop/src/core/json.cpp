#include "json.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "utf8.hpp"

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

// Compact writing by hand for texts and containers, where nlohmann's writer looks at each byte
// through its UTF-8 state machine and a small buffer: an answer of tens of megabytes of program
// output took dozens of times as long as copying it. Numbers and the rest stay nlohmann's, so
// the text is byte for byte what value.dump(-1, ' ', false, replace) gives.
class CompactWriter {
  public:
    explicit CompactWriter(std::string& out)
        : out_(out), numbers_(nlohmann::detail::output_adapter<char>(out), ' ', Json::error_handler_t::replace) {}

    void write(const Json& value) {
        switch (value.type()) {
            case Json::value_t::object: {
                out_ += '{';
                bool first = true;
                for (auto member = value.begin(); member != value.end(); ++member) {
                    if (!first) out_ += ',';
                    first = false;
                    writeText(member.key());
                    out_ += ':';
                    write(member.value());
                }
                out_ += '}';
                break;
            }
            case Json::value_t::array: {
                out_ += '[';
                bool first = true;
                for (const Json& element : value) {
                    if (!first) out_ += ',';
                    first = false;
                    write(element);
                }
                out_ += ']';
                break;
            }
            case Json::value_t::string:
                writeText(value.get_ref<const std::string&>());
                break;
            default:
                numbers_.dump(value, false, false, 0);
                break;
        }
    }

  private:
    void writeText(const std::string& text) {
        if (!isValidUtf8(text)) return writeValidText(toValidUtf8(text));
        writeValidText(text);
    }

    // Two passes: the escapes' length first, so that the text is written into its place at once
    // rather than appended piece by piece between escapes, which JSON output is full of.
    void writeValidText(std::string_view text) {
        size_t extra = 0;
        size_t at = 0;
        for (uint64_t word; at + 8 <= text.size(); at += 8) {
            std::memcpy(&word, text.data() + at, 8);
            if (bytesToEscape(word) == 0) continue;
            for (size_t k = at; k < at + 8; ++k) extra += kEscapeExtra[static_cast<unsigned char>(text[k])];
        }
        for (; at < text.size(); ++at) extra += kEscapeExtra[static_cast<unsigned char>(text[at])];
        const size_t start = out_.size();
        out_.resize(start + text.size() + extra + 2);
        char* to = out_.data() + start;
        *to++ = '"';
        const char* from = text.data();
        const char* const end = from + text.size();
        while (from < end) {
            // Eight bytes at a time up to the next byte to escape. While eight are left to read,
            // at least eight are left to write, so the whole word may be stored at once.
            if (end - from >= 8) {
                uint64_t word;
                std::memcpy(&word, from, 8);
                std::memcpy(to, &word, 8);
                const uint64_t escapes = bytesToEscape(word);
                if (escapes == 0) {
                    from += 8, to += 8;
                    continue;
                }
                const int plain = (std::endian::native == std::endian::little ? std::countr_zero(escapes)
                                                                              : std::countl_zero(escapes)) / 8;
                from += plain, to += plain;
            } else if (kEscapeExtra[static_cast<unsigned char>(*from)] == 0) {
                *to++ = *from++;
                continue;
            }
            to = writeEscape(static_cast<unsigned char>(*from++), to);
        }
        *to = '"';
    }

    static char* writeEscape(unsigned char byte, char* to) {
        *to++ = '\\';
        switch (byte) {
            case '"': *to++ = '"'; break;
            case '\\': *to++ = '\\'; break;
            case '\b': *to++ = 'b'; break;
            case '\f': *to++ = 'f'; break;
            case '\n': *to++ = 'n'; break;
            case '\r': *to++ = 'r'; break;
            case '\t': *to++ = 't'; break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                *to++ = 'u';
                *to++ = '0';
                *to++ = '0';
                *to++ = kHex[byte >> 4];
                *to++ = kHex[byte & 0xF];
            }
        }
        return to;
    }

    // The high bit of each byte of `word` that must be escaped, and of no other: a control
    // character, '"' or '\\'. Exact for every byte, as no sum carries into the next byte.
    static uint64_t bytesToEscape(uint64_t word) {
        constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu, kHigh = 0x8080808080808080u, kEach = 0x0101010101010101u;
        const auto zeroBytes = [&](uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); };
        const uint64_t controls = ~(((word & kLow7) + 0x6060606060606060u) | word) & kHigh;
        return controls | zeroBytes(word ^ ('"' * kEach)) | zeroBytes(word ^ ('\\' * kEach));
    }

    // How many bytes each byte's escape adds: one for the short escapes, five for "\u00XX".
    static constexpr std::array<unsigned char, 256> kEscapeExtra = [] {
        std::array<unsigned char, 256> extra{};
        for (int c = 0; c < 0x20; ++c) extra[c] = 5;
        for (const char c : {'"', '\\', '\b', '\f', '\n', '\r', '\t'}) extra[static_cast<unsigned char>(c)] = 1;
        return extra;
    }();

    std::string& out_;
    nlohmann::detail::serializer<Json> numbers_;
};

}  // namespace

void appendJson(std::string& out, const Json& value) { CompactWriter(out).write(value); }

std::string writeJson(const Json& value) {
    std::string out;
    appendJson(out, value);
    return out;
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
