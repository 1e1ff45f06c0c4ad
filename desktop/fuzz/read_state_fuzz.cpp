// readState on any state file, then what the host does with it: the environment record's state,
// and pickFolder's read-then-write, which must give back the same object with the new folder.
#include <fstream>

#include "core/environment.hpp"
#include "core/state_file.hpp"
#include "fuzz_fixture.hpp"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > fuzz::kMaxInput) return 0;
    static const std::string storage = fuzz::Fixture::get().root + "/state-folder";
    static const auto context = [] {
        auto made = fuzz::fixtureContext("/projects/Picked");
        return std::make_shared<HostContext>([](std::string, std::optional<uint64_t>) {}, "/opt/korvane",
                                             storage, made->home(), made->environment(), "/projects/Picked");
    }();
    std::filesystem::create_directories(storage);
    const std::string_view input = fuzz::textOf(data, size);
    std::ofstream(stateFilePath(storage), std::ios::binary | std::ios::trunc)
        .write(input.data(), input.size());

    const Json state = readState(storage);
    FUZZ_CHECK(state.is_object());
    const auto parsed = parseJson(input);
    FUZZ_CHECK(parsed && parsed->is_object() ? state == *parsed : state == Json::object());

    const Json record = environmentRecord(*context);
    Json withoutFolder = state;
    withoutFolder.erase("folder");
    FUZZ_CHECK(record["state"] == withoutFolder);

    FUZZ_CHECK(writeState(*context, state));
    Json expected = state;
    expected["folder"] = "/projects/Picked";
    FUZZ_CHECK(readState(storage) == expected);
    return 0;
}
