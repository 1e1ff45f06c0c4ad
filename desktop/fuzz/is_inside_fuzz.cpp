// isInside and the lexical path functions, on any pair of path texts (split at the first NUL).
#include "core/paths.hpp"
#include "core/run_helper.hpp"
#include "fuzz_fixture.hpp"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput) return 0;
    const std::string_view input = fuzz::textOf(data, size);
    const size_t split = input.find('\0');
    const std::string_view base = input.substr(0, split);
    const std::string_view path =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    const auto baseSegments = lexicalSegments(base);
    const auto pathSegments = lexicalSegments(path);
    // The lexical form holds plain names only, and is its own lexical form.
    for (size_t i = 0; i < pathSegments.size(); ++i) {
        const auto& segment = pathSegments[i];
        FUZZ_CHECK(!segment.empty() && segment != "." && segment != "..");
        FUZZ_CHECK(segment == "/" ? i == 0 : segment.find('/') == std::string::npos);
    }
    const std::string normalBase = joinSegments(baseSegments);
    const std::string normalPath = joinSegments(pathSegments);
    FUZZ_CHECK(lexicalSegments(normalPath) == pathSegments);

    const bool inside = isInside(base, path);
    FUZZ_CHECK(inside == isInside(normalBase, normalPath));
    FUZZ_CHECK(isInside(base, base) == !baseSegments.empty());
    if (inside) {
        // Inside means the normal path is the normal base or continues it after a separator: no
        // "..", "%2e%2e" or other spelling can make a path outside count as inside.
        FUZZ_CHECK(normalPath.starts_with(normalBase));
        FUZZ_CHECK(normalPath.size() == normalBase.size() || normalBase == "/" ||
                   normalPath[normalBase.size()] == '/');
    }

    // The name functions: what they answer is a name of the path.
    if (const auto name = fileNameOf(path)) {
        FUZZ_CHECK(!name->empty() && name->find('/') == std::string::npos);
        FUZZ_CHECK(path.find(*name) != std::string_view::npos);
    }
    if (const auto extension = extensionOf(path)) FUZZ_CHECK(fileNameOf(path)->ends_with("." + *extension));
    FUZZ_CHECK(parentOf(path).size() <= path.size());
    if (isHelperProgram(path)) {
        const auto name = fileNameOf(path);
        FUZZ_CHECK(name && (name->size() == 3 || name->size() == 7));
    }
    return 0;
}
