#include <gtest/gtest.h>

#include "core/utf8.hpp"

using namespace korvane;

TEST(Utf8, ReplacesEachMaximalInvalidSubpart) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x80\xA8", "caf\xC3\xA9 \xE2\x80\xA8"},
        {"a\xFFz", "a" + fffd + "z"},
        {"\xC3", fffd},                          // cut short at the end
        {"\xE2\x82(", fffd + "("},               // one subpart for a cut sequence
        {"\xC0\xAF", fffd + fffd},               // overlong: two bad bytes
        {"\xED\xA0\x80", fffd + fffd + fffd},    // a surrogate half
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toValidUtf8(c.in), c.out);
        EXPECT_EQ(isValidUtf8(c.in), c.in == c.out);
    }
}
