// The private scheme's router, with the file route's query splitting and percent decoding, on any
// request address. "~D" in the input stands for the data folder's path.
#include "core/asset_server.hpp"
#include "fuzz_fixture.hpp"

using namespace korvane;

namespace {

std::string percentEncoded(std::string_view bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput) return 0;
    const auto& fixture = fuzz::Fixture::get();
    static const auto context = fuzz::fixtureContext("/projects/App");
    const std::string_view input = fuzz::textOf(data, size);

    // Decoding: every byte written as %XX comes back; nothing ever grows.
    const std::string decoded = decodeQueryComponent(input);
    FUZZ_CHECK(decoded.size() <= input.size());
    FUZZ_CHECK(decodeQueryComponent(percentEncoded(input)) == input);

    const std::string uri = "qap://qap.localhost" + fuzz::withDataFolder(input, fixture.storage);
    const SchemeRequest request = schemeRequestFromUri(uri);
    const SchemeResponse response = handleSchemeRequest(*context, request);
    FUZZ_CHECK(response.status == 200 || response.status == 403 || response.status == 404);
    FUZZ_CHECK(!response.contentType.empty());
    const std::string_view body = response.body();
    // Nothing outside the data folder is ever served, whatever links lie in it.
    FUZZ_CHECK(body.find(fixture.secret) == std::string_view::npos);
    std::string_view path = request.path;
    while (path.starts_with('/')) path.remove_prefix(1);
    if (path == "file" && response.status == 200) {
        FUZZ_CHECK(body == fixture.state || body == fixture.notes);
    }
    // What comes from the data folder is sandboxed and never a script; nothing else is.
    FUZZ_CHECK(response.fromDataFolder == (path == "file"));
    if (response.fromDataFolder) FUZZ_CHECK(response.contentType.find("javascript") == std::string_view::npos);
    if (response.status == 403) FUZZ_CHECK(path == "file" && body == "Forbidden");
    if (response.status == 404) FUZZ_CHECK(body == "Not found");
    return 0;
}
