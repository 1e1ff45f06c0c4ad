// qap annotation list and qap annotation add: short notes on model elements, kept in
// .qap/annotations beside the project, never in the model.
#include "annotations.hpp"

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "context.hpp"
#include "failure.hpp"
#include "references.hpp"

namespace qap {

namespace {

fs::path annotationFolder(const Project& project) { return project.qapFolder() / "annotations"; }

std::vector<fs::path> annotationFiles(const Project& project) {
    std::vector<fs::path> files;
    std::error_code error;
    // With the error code given, a missing folder yields an empty range instead of an exception,
    // so a project without annotations simply has none. Directory order is unspecified, hence the
    // sort below.
    for (const auto& entry : fs::directory_iterator(annotationFolder(project), error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The first variable that is set and not empty wins. An empty result makes runAnnotationAdd leave
// the author out.
std::string author() {
    for (const char* name : {"QAP_SAMPLE_AUTHOR", "USER", "LOGNAME"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "";
}

// Takes the highest number in use plus one, so gaps are not filled: A1, A7 and B9 give 8. Ids of
// another form are skipped, and the size test keeps a bare "A" from reaching stoi with an empty
// string.
int nextNumber(const std::vector<Json>& annotations) {
    int highest = 0;
    for (const auto& annotation : annotations) {
        const auto id = text(annotation, "id");
        if (id.size() > 1 && id[0] == 'A' && id.find_first_not_of("0123456789", 1) == std::string::npos)
            highest = std::max(highest, std::stoi(id.substr(1)));
    }
    return highest + 1;
}

}  // namespace

std::vector<Json> loadAnnotations(const Project& project) {
    std::vector<Json> out;
    for (const auto& file : annotationFiles(project)) {
        const auto data = readJsonFile(file);
        // Each annotation is a copy, so the added file member appears in the result and not in the
        // data read.
        for (auto annotation : list(data, "annotations")) {
            annotation["file"] = displayPath(file, project.folder());
            out.push_back(std::move(annotation));
        }
    }
    return out;
}

Answer runAnnotationList(Context& context) {
    auto& project = context.project();
    const bool resolve = !context.invocation().has("--no-resolve");
    Json annotations = Json::array();
    for (auto annotation : loadAnnotations(project)) {
        if (resolve) {
            // A target that cannot be read as a reference counts as unresolved, and the empty
            // optional is never dereferenced. With --no-resolve the member is absent, not false.
            const auto target = referenceFromJson(annotation.value("target", Json()));
            annotation["resolved"] = target && resolves(project, *target);
        }
        annotations.push_back(std::move(annotation));
    }
    return Json{{"annotations", std::move(annotations)}};
}

Answer runAnnotationAdd(Context& context) {
    const auto& invocation = context.invocation();
    auto& project = context.project();
    const auto& written = invocation.positional(0, "REFERENCE");
    const auto target = parseReference(written);
    if (!target)
        throw Failure("not a reference: " + trim(written) +
                      ". Write it as kind:Module.Name, or step:Module.Flow#id for a step");
    // The application puts a space before a note that begins with "-", so that it is not read
    // as an option; the note itself never begins with white space.
    const auto note = trim(invocation.positional(1, "TEXT"));
    if (note.empty()) throw Failure("the note is empty");
    const auto story = invocation.value("--story");
    // The story becomes a file name below, so the pattern admits no slash or dot, and 64
    // characters at most.
    static const std::regex storyName("[A-Za-z0-9][A-Za-z0-9_-]{0,63}");
    if (story && !std::regex_match(*story, storyName))
        throw Failure("not a story id: " + *story + ". A story id is letters, digits, - and _");

    // Numbering looks at the annotations of all files, not just the one written to, so an id is
    // not repeated between stories.
    const auto existing = loadAnnotations(project);
    Json annotation = {{"id", "A" + std::to_string(nextNumber(existing))}, {"target", referenceJson(*target)}, {"text", note}};
    if (const auto tag = invocation.value("--tag"); tag && !trim(*tag).empty()) annotation["tag"] = trim(*tag);
    if (story) annotation["story"] = *story;
    if (const auto name = author(); !name.empty()) annotation["author"] = name;
    annotation["created"] = utcTimestamp();

    const auto file = annotationFolder(project) / ((story ? *story : std::string("notes")) + ".json");
    Json data = fs::exists(file) ? readJsonFile(file) : Json{{"annotations", Json::array()}};
    // A file whose annotations member is missing or no array gets a fresh array, since push_back
    // needs one.
    if (!data["annotations"].is_array()) data["annotations"] = Json::array();
    data["annotations"].push_back(annotation);
    writeJsonFile(file, data);
    const auto shown = displayPath(file, project.folder());
    // Set only after writing, so the path reaches the answer but is not stored; loadAnnotations
    // works it out on each read.
    annotation["file"] = shown;
    return Json{{"annotation", std::move(annotation)}, {"file", shown}};
}

}  // namespace qap
