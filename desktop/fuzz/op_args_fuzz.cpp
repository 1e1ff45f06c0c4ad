// The operations' argument reading: every operation of the table, and one unknown, with any
// `args` value, against stand-ins for the system that record what they were asked. The first byte
// picks the operation; the rest is the JSON text of `args` ("~D" standing for the data folder).
#include <sys/stat.h>

#include <array>

#include "core/dispatch.hpp"
#include "core/file_io.hpp"
#include "core/host_operations.hpp"
#include "core/image_export.hpp"
#include "core/op_args.hpp"
#include "core/paths.hpp"
#include "core/run_helper.hpp"
#include "fuzz_fixture.hpp"

using namespace korvane;

namespace {

// Keeps the last request and answers every run with the same exit, so no real process starts. An
// empty `seen` after a dispatch proves that the starter was never reached.
struct RecordingStarter : ProcessStarter {
    std::optional<ProcessRequest> seen;
    Result<ProcessOutcome> run(const ProcessRequest& request) override {
        seen = request;
        return ProcessOutcome(ProcessExit{0, "out", "err"});
    }
};

// The writing and opening methods record their argument and report success. The two choosers
// return whatever the target placed in `choice` or `saveChoice` beforehand, where an empty
// optional plays a dialog closed without a choice.
struct RecordingDesktop : DesktopServices {
    std::optional<std::string> clipboard, clipboardImage, address, file;
    std::optional<std::string> choice;
    std::optional<SaveChoice> saveChoice;
    Status writeClipboard(const std::string& text) override {
        clipboard = text;
        return success();
    }
    Status writeClipboardImage(const std::string& png) override {
        clipboardImage = png;
        return success();
    }
    std::optional<std::string> chooseFolder(const std::string&, const std::optional<std::string>&) override {
        return choice;
    }
    std::optional<SaveChoice> chooseSaveFile(const SaveChooser&) override { return saveChoice; }
    Status openAddress(const std::string& url) override {
        address = url;
        return success();
    }
    Status openFile(const std::string& path) override {
        file = path;
        return success();
    }
};

// Stands in for librsvg: the "PNG" names the SVG and the scale it was drawn at.
struct RecordingRenderer : ImageRenderer {
    // std::to_string writes six decimals, so a scale of 2 gives "PNG 2.000000 " and then the SVG.
    // The checks below rebuild this text and must format the scale the same way.
    Result<std::string> renderPng(std::string_view svg, double scale) override {
        return "PNG " + std::to_string(scale) + " " + std::string(svg);
    }
};

// "Exec" is the unknown name, one letter's case away from a real one. The order and the count give
// the first byte of a saved input its meaning, so changing either makes old inputs exercise other
// operations.
constexpr std::array<const char*, 9> kOps = {"exec",         "findFiles", "saveState", "clipboard", "pickFolder",
                                             "openExternal", "openPath",  "Exec",      "saveFile"};

// The tests run in this order because indexing a const Json is only valid on an object that has
// the key.
bool hasText(const Json& args, const char* name) {
    return args.is_object() && args.contains(name) && args[name].is_string();
}

// Serves absent members and members of the wrong type alike, since hasText is false for both: a
// numeric "root" must also give "root is missing".
void expectMissing(const Result<Json>& result, const char* name) {
    FUZZ_CHECK(!result && result.error().text() == std::string(name) + " is missing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > fuzz::kMaxInput) return 0;
    const auto& fixture = fuzz::Fixture::get();
    // Built once and shared with the context below, so what an operation hands to these objects
    // can be read here after the dispatch.
    static const auto starter = std::make_shared<RecordingStarter>();
    static const auto desktop = std::make_shared<RecordingDesktop>();
    static const auto renderer = std::make_shared<RecordingRenderer>();
    static const auto context = fuzz::fixtureContext("/projects/App", {starter, nullptr, desktop, renderer});

    // The remainder picks the operation and the quotient, used further down, picks the dialogs'
    // answers. Byte 17 gives 17 % 9 = 8, "saveFile", and 17 / 9 = 1.
    const std::string op = kOps[data[0] % kOps.size()];
    auto parsed = parseJson(fuzz::withDataFolder(fuzz::textOf(data + 1, size - 1), fixture.storage));
    if (!parsed) return 0;
    Json args = std::move(*parsed);
    // The walk must stay in the fixture: a root of "/" would search the whole machine.
    if (op == "findFiles" && hasText(args, "root") &&
        !isInside(fixture.root, args["root"].get<std::string>()))
        args["root"] = fixture.root;
    // The recorders outlive a single input, so anything left from the last one would make the
    // checks below pass or fail wrongly.
    starter->seen.reset();
    desktop->clipboard.reset(), desktop->clipboardImage.reset(), desktop->address.reset(), desktop->file.reset();
    // An odd quotient picks the fixture folder, an even one picks nothing. For saving, the
    // remainder by 3 decides: byte 8 gives 0 and no choice, byte 17 gives 1 and "/picked.svg",
    // byte 26 gives 2 and "/picked.png".
    const size_t answer = data[0] / kOps.size();
    desktop->choice = answer % 2 ? std::optional<std::string>(fixture.root) : std::nullopt;
    desktop->saveChoice.reset();
    if (answer % 3) desktop->saveChoice = SaveChoice{fixture.root + (answer % 3 == 1 ? "/picked.svg" : "/picked.png"), 0};

    const Result<Json> result = dispatch(*context, op, args);

    if (op == "exec") {
        // The comma runs the check and then returns 0 from the target.
        if (!hasText(args, "file")) return expectMissing(result, "file"), 0;
        const std::string file = args["file"];
        if (!isHelperProgram(file)) {
            FUZZ_CHECK(!result && result.error().text() == "Only qap runs from here, not " + file);
            FUZZ_CHECK(!starter->seen);
        } else if (result) {
            FUZZ_CHECK(starter->seen && starter->seen->program == file);
            // The system reads the path up to a NUL: the name checked must be the name run.
            FUZZ_CHECK(file.find('\0') == std::string::npos);
            // Success requires an "args" array. If the member were absent, this index would insert
            // null, which differs even from an empty list.
            FUZZ_CHECK(Json(starter->seen->arguments) == args["args"]);
        } else {
            // For an accepted program the one failure allowed is a badly typed argument, and it
            // must be found before anything starts.
            FUZZ_CHECK(!starter->seen && result.error().text().starts_with("invalid type: "));
        }
    } else if (op == "findFiles") {
        if (!hasText(args, "root")) return expectMissing(result, "root"), 0;
        if (!hasText(args, "extension")) return expectMissing(result, "extension"), 0;
        FUZZ_CHECK(result && result.value().is_array());
        // `args` holds the root that was really walked, including the fixture folder when it was
        // substituted above.
        for (const Json& found : result.value())
            FUZZ_CHECK(isInside(args["root"].get<std::string>(), found.get<std::string>()));
    } else if (op == "saveState") {
        const Json* state = argMember(args, "state");
        // A missing or null state is accepted as well as an object, while {"state": 5} or an array
        // must be refused.
        const bool storable = !state || state->is_null() || state->is_object();
        FUZZ_CHECK(bool(result) == storable);
    } else if (op == "clipboard") {
        // An SVG takes precedence: when `args` also has a text, only the image may reach the
        // clipboard.
        if (hasText(args, "svg")) {
            FUZZ_CHECK(result && !desktop->clipboard);
            FUZZ_CHECK(desktop->clipboardImage == "PNG " + std::to_string(pngScale(args)) + " " + args["svg"].get<std::string>());
            return 0;
        }
        if (!hasText(args, "text")) return expectMissing(result, "text"), 0;
        FUZZ_CHECK(result && desktop->clipboard == args["text"].get<std::string>());
    } else if (op == "pickFolder") {
        FUZZ_CHECK(result && result.value() == (desktop->choice ? Json(*desktop->choice) : Json(nullptr)));
        // The context is shared by all inputs, so its folder is put back. Otherwise a result could
        // depend on which inputs ran earlier.
        context->setFolder("/projects/App");
    } else if (op == "openExternal") {
        if (!hasText(args, "url")) return expectMissing(result, "url"), 0;
        const std::string url = args["url"];
        FUZZ_CHECK(bool(result) == isWebLink(url));
        // A refused address must never reach the desktop, and an accepted one must arrive
        // unchanged.
        FUZZ_CHECK(result ? desktop->address == url : !desktop->address);
        if (result) FUZZ_CHECK(url.find_first_of(" \t\r\n") == std::string::npos);
    } else if (op == "openPath") {
        if (!hasText(args, "path")) return expectMissing(result, "path"), 0;
        // Only a regular file inside the data folder, once every link is resolved, is handed on.
        FUZZ_CHECK(bool(result) == bool(desktop->file));
        if (desktop->file) {
            struct stat info {};
            FUZZ_CHECK(::stat(desktop->file->c_str(), &info) == 0 && S_ISREG(info.st_mode));
            // With a null buffer realpath allocates the result, which is why it is freed below.
            char* real = ::realpath(desktop->file->c_str(), nullptr);
            // The path handed on must already be the resolved one, not merely lead to a good file:
            // a request for notes-link.txt has to arrive as exports/notes.txt.
            FUZZ_CHECK(real && isInside(fixture.storage, real) && *desktop->file == real);
            std::free(real);
        }
    } else if (op == "saveFile") {
        if (!hasText(args, "name")) return expectMissing(result, "name"), 0;
        if (!hasText(args, "svg")) return expectMissing(result, "svg"), 0;
        const double scale = pngScale(args);
        // Must hold for whatever else `args` contains, since the page controls the scale.
        FUZZ_CHECK(scale > 0 && scale <= kMaxPngScale);
        if (!desktop->saveChoice) {
            FUZZ_CHECK(result && result.value().is_null());
            return 0;
        }
        // Whatever the page suggested, the one file written is the chosen one, holding the image.
        const std::string& path = desktop->saveChoice->path;
        FUZZ_CHECK(result && result.value() == Json(path));
        const std::string svg = args["svg"];
        // The ending of the chosen path decides the format, not the name the page suggested.
        const bool png = path.ends_with(".png");
        FUZZ_CHECK(readWholeFile(path) == (png ? "PNG " + std::to_string(scale) + " " + svg : svg));
        // Removed so that the next input cannot pass by reading a file left by this one.
        std::filesystem::remove(path);
    } else {
        // Operation names are matched with their case, so "Exec" must not run as "exec".
        FUZZ_CHECK(!result && result.error().text() == "Unknown request " + op);
    }
    return 0;
}
