/*
 * Compares the JSON writer and reader with fixed texts and with the library underneath, whose dump
 * is the standard for every byte written. Writer tests cover escaping, numbers, layout and invalid
 * UTF-8, then thousands of generated strings. Reader tests concern what is refused: anything
 * beside the one value, nesting past kMaxJsonDepth, and numbers too large for a double.
 */
#include <gtest/gtest.h>

#include "core/json.hpp"

using namespace korvane;

TEST(JsonWriter, EscapesOnlyWhatJsonNeeds) {
    const std::string text = std::string("q\" b\\ \b\t\n\f\r \x01\x1f /") + "\xE2\x80\xA8\xE2\x80\xA9 \xC3\xA9";
    EXPECT_EQ(writeJson(Json(text)),
              "\"q\\\" b\\\\ \\b\\t\\n\\f\\r \\u0001\\u001f /\xE2\x80\xA8\xE2\x80\xA9 \xC3\xA9\"");
}

TEST(JsonWriter, WritesNumbersAsTheyReadBack) {
    struct Case {
        const char* in;
        const char* out;
    };
    // 18446744073709551615 is the largest unsigned 64-bit integer; passing through a double would
    // round it. Exponents come out signed and with two digits at least, so 1e-7 is written 1e-07.
    const Case cases[] = {
        {"0", "0"},
        {"-7", "-7"},
        {"18446744073709551615", "18446744073709551615"},
        {"0.1", "0.1"},
        {"1.5e300", "1.5e+300"},
        {"2.5", "2.5"},
        {"1e-7", "1e-07"},
    };
    for (const auto& c : cases) {
        const std::string written = writeJson(Json::parse(c.in));
        EXPECT_EQ(written, c.out) << c.in;
        EXPECT_EQ(Json::parse(written), Json::parse(c.in));
    }
}

TEST(JsonWriter, KeepsMemberOrderAndWritesCompactOrPretty) {
    Json value = Json::parse(R"({"z":1,"a":[],"m":{},"k":[true,null]})");
    EXPECT_EQ(writeJson(value), R"({"z":1,"a":[],"m":{},"k":[true,null]})");
    // Empty arrays and objects stay on one line even in the indented form.
    EXPECT_EQ(writeJsonPretty(value), "{\n  \"z\": 1,\n  \"a\": [],\n  \"m\": {},\n  \"k\": [\n    true,\n    null\n  ]\n}");
}

TEST(JsonWriter, ReplacesInvalidUtf8) {
    EXPECT_EQ(writeJson(Json(std::string("a\xFF"))), "\"a\xEF\xBF\xBD\"");
}

TEST(JsonWriter, WritesByteForByteWhatNlohmannWrites) {
    // Compact, with non-ASCII text left unescaped and invalid bytes replaced; without that last
    // setting dump throws on them.
    const auto reference = [](const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); };
    // The invalid strings hold overlong forms, a surrogate, a code point above U+10FFFF and
    // sequences cut short, in values and in a member name.
    std::vector<Json> values = {
        Json::parse(R"({"a":[1,-2,3.25,1e300,true,false,null,"x",{},[]],"":{"k":[[]]}})"),
        Json(std::string("\x7F \xC0\xAF \xE0\x80\x80 \xED\xA0\x80 \xF4\x90\x80\x80 \xF0\x9F\x98")),
        Json(std::string("\xE2\x82")),  // cut short at the end
        Json{{std::string("k\xFF\x01\""), std::string("v\xC3")}},
        Json::binary({1, 2, 3}),
    };
    // Random texts, from the bytes where UTF-8 and escaping have their edges.
    const unsigned char edges[] = {0x00, 0x1F, 0x20, '"', '\\', 'a', 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xDF,
                                   0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0, 0x9F, 0x90};
    // A fixed seed repeats the same 3000 texts in each run, so a failure can be reproduced. The
    // upper bits are used because the low ones of such a generator repeat quickly.
    uint32_t seed = 7;
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        for (int n = static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 12; n > 0; --n)
            text += static_cast<char>(edges[((seed = seed * 1103515245 + 12345) >> 16) % sizeof edges]);
        values.emplace_back(text);
    }
    for (const Json& value : values) EXPECT_EQ(writeJson(value), reference(value));
}

TEST(JsonReader, AllowsWhiteSpaceAroundOneValueOnly) {
    EXPECT_TRUE(parseJson(" \t\r\n{\"a\":1} \n"));
    EXPECT_FALSE(parseJson("{\"a\":1} x"));
    EXPECT_FALSE(parseJson("{\"a\":1}{}"));
    EXPECT_FALSE(parseJson("\xEF\xBB\xBF{}"));  // a byte-order mark is not white space
    EXPECT_FALSE(parseJson("{/*c*/}"));
    EXPECT_FALSE(parseJson(""));
}

namespace {

// Arrays and objects alternate from the outside in, and the second loop runs backwards to close
// them in reverse: nested(2) is [{"k":0}].
std::string nested(size_t levels, const std::string& inner = "") {
    std::string text;
    for (size_t i = 0; i < levels; ++i) text += i % 2 ? "{\"k\":" : "[";
    text += inner.empty() ? "0" : inner;
    for (size_t i = levels; i-- > 0;) text += i % 2 ? "}" : "]";
    return text;
}

}  // namespace

TEST(JsonReader, RefusesTextsNestedDeeperThanTheLimit) {
    const auto deepest = parseJson(nested(kMaxJsonDepth));
    ASSERT_TRUE(deepest);
    Json copy = *deepest;  // copying and writing recurse per level: at the limit they must work
    EXPECT_EQ(parseJson(writeJsonPretty(copy)), copy);
    EXPECT_FALSE(parseJson(nested(kMaxJsonDepth + 1)));
    // A few hundred kilobytes of brackets, which once overflowed the stack of a request thread.
    EXPECT_FALSE(parseJson(std::string(1 << 20, '[') + std::string(1 << 20, ']')));
    // With no closing bracket at all, the depth still has to be stopped on the way down.
    EXPECT_FALSE(parseJson(std::string(1 << 20, '[')));
}

TEST(JsonReader, RefusesNumbersOutOfRange) {
    // A double cannot hold them and infinity has no JSON text: writing it would give null.
    EXPECT_FALSE(parseJson("1e400"));
    EXPECT_FALSE(parseJson("[-1e400]"));
    // A number too small for a double is accepted, unlike one too large, and becomes zero.
    EXPECT_EQ(writeJson(*parseJson("1e-400")), "0.0");
}
