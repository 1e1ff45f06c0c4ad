// The JSON writer: what it writes reads back to the same value, and writing that again gives the
// same text. The reader's limits (nesting, numbers, byte-order mark) are exercised on the way.
#include "core/json.hpp"
#include "core/utf8.hpp"
#include "fuzz_fixture.hpp"

using namespace korvane;

namespace {

void checkRoundTrip(const Json& value) {
    const std::string compact = writeJson(value);
    // Written by hand for speed, it must stay byte for byte nlohmann's own compact text.
    FUZZ_CHECK(compact == value.dump(-1, ' ', false, Json::error_handler_t::replace));
    const auto back = parseJson(compact);
    FUZZ_CHECK(back && *back == value);
    FUZZ_CHECK(writeJson(*back) == compact);
    // Spliced into scripts: one line, no raw control character.
    for (const char c : compact) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);

    const std::string pretty = writeJsonPretty(value);
    const auto prettyBack = parseJson(pretty);
    FUZZ_CHECK(prettyBack && *prettyBack == value);
    FUZZ_CHECK(writeJsonPretty(*prettyBack) == pretty);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput) return 0;
    const std::string_view input = fuzz::textOf(data, size);
    if (const auto value = parseJson(input)) checkRoundTrip(*value);

    // Any bytes as a text (a program's output, a path): written with U+FFFD for each bad sequence.
    const Json text = std::string(input);
    const auto back = parseJson(writeJson(text));
    FUZZ_CHECK(back && back->is_string() && back->get<std::string>() == toValidUtf8(input));
    checkRoundTrip(*back);
    return 0;
}
