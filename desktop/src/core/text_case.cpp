#include "text_case.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace korvane {
namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string toLowerUnicode(std::string_view utf8) {
    // Most names are ASCII; their lower case needs no tables (no ASCII letter has a special mapping).
    if (isAscii(utf8)) {
        std::string out(utf8);
        for (char& c : out) c = lowerAscii(c);
        return out;
    }
    // The hand-written alternative would be the Unicode case tables; ICU keeps them current.
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    text.toLower(icu::Locale::getRoot());
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool lowerEndsWith(std::string_view utf8, std::string_view lowerSuffix) {
    // Only an ASCII name keeps its length when lower-cased, so only then can its tail be compared.
    if (!isAscii(utf8)) return toLowerUnicode(utf8).ends_with(lowerSuffix);
    if (utf8.size() < lowerSuffix.size()) return false;
    const std::string_view tail = utf8.substr(utf8.size() - lowerSuffix.size());
    return std::equal(tail.begin(), tail.end(), lowerSuffix.begin(), [](char a, char b) { return lowerAscii(a) == b; });
}

}  // namespace korvane
