// qap plan list and qap plan archive: the plans in .qap/plans/<STORY>.md that an AI assistant
// writes for Portal stories, their items and references, checked against the model on request.
//
// A plan is Markdown: "# <title>", an optional "Related: S-1, S-2" line, "## <section>"
// headings, and items "- [ ] ..." or "- [x] ..." naming elements as [entity:Module.Entity].
#include <algorithm>
#include <sstream>

#include "annotations.hpp"
#include "context.hpp"
#include "failure.hpp"
#include "references.hpp"

namespace qap {

namespace {

fs::path planFolder(const Project& project) { return project.qapFolder() / "plans"; }

// The error code keeps the opening of a missing folder from throwing: the iteration is empty and
// so is the result. Sorting is needed since a directory is listed in no set order. Subfolders are
// not entered, which keeps archived plans out of the normal list.
std::vector<fs::path> planFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".md") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Reads a plan file; with `project`, each reference is checked against the model.
Json readPlan(const fs::path& file, const Project& owner, Project* project, const std::vector<Json>& annotations) {
    // An unreadable file is read as empty text, which gives a plan named after its file, with no
    // items.
    const auto content = readFile(file).value_or("");
    const auto story = file.stem().string();
    Json plan = {{"story", story}, {"title", story}, {"file", displayPath(file, owner.folder())}, {"relatedStories", Json::array()}};
    Json items = Json::array();
    std::string section;
    bool titled = false;
    int done = 0, number = 0;
    std::stringstream in(content);
    std::string line;
    while (std::getline(in, line)) {
        // Counted before anything is matched, so `line` in an item is the 1-based line of the
        // file, blank lines included.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto trimmed = trim(line);
        if (!titled && trimmed.starts_with("# ")) {
            plan["title"] = trim(trimmed.substr(2));
            titled = true;
        } else if (trimmed.starts_with("## ")) {
            section = trim(trimmed.substr(3));
        } else if (lower(trimmed).starts_with("related:")) {
            // 8 is the length of "related:"; a second such line replaces the list of the first.
            plan["relatedStories"] = splitList(trimmed.substr(8));
        } else if (trimmed.size() > 5 && (trimmed[0] == '-' || trimmed[0] == '*') && trimmed[1] == ' ' &&
                   trimmed[2] == '[' && trimmed[4] == ']') {
            // In "- [x] Add page" the mark is at index 3 and the text starts at 5. The size test
            // in the condition makes these indexes valid and leaves out a bare "- [ ]", which has
            // 5 characters. A mark other than x or X counts as open.
            const bool isDone = trimmed[3] == 'x' || trimmed[3] == 'X';
            done += isDone;
            Json refs = Json::array();
            for (const auto& [reference, written] : referencesIn(trimmed)) {
                // Without a project the reference is only parsed, and the model and the
                // annotations play no part.
                if (!project) {
                    refs.push_back(referenceJson(reference));
                    continue;
                }
                auto checked = checkReference(*project, reference, written);
                Json notes = Json::array();
                // The key comes from the checked reference, not from the text as written, so
                // annotations are matched against what `checkReference` answered.
                const auto key = referenceKey(*referenceFromJson(checked["ref"]));
                for (const auto& annotation : annotations) {
                    const auto target = referenceFromJson(annotation.value("target", Json()));
                    if (!target || referenceKey(*target) != key) continue;
                    Json note = Json::object();
                    for (const char* field : {"tag", "text", "story", "author", "created"})
                        if (annotation.contains(field)) note[field] = annotation[field];
                    notes.push_back(std::move(note));
                }
                // The key is left out when no annotation matches.
                if (!notes.empty()) checked["annotations"] = std::move(notes);
                refs.push_back(std::move(checked));
            }
            Json item = Json::object();
            // Items above the first section heading get no `section` key.
            if (!section.empty()) item["section"] = section;
            item["done"] = isDone;
            item["text"] = trim(trimmed.substr(5));
            item["line"] = number;
            item["refs"] = std::move(refs);
            items.push_back(std::move(item));
        }
    }
    const auto total = static_cast<int>(items.size());
    // A plan without items has 0 of 0 done and is complete, so it can be archived without --force.
    plan["complete"] = done == total;
    plan["itemsDone"] = done;
    plan["itemsTotal"] = total;
    plan["items"] = std::move(items);
    return plan;
}

}  // namespace

Answer runPlanList(Context& context) {
    const auto& invocation = context.invocation();
    auto& project = context.project();
    if (invocation.has("--archived") && invocation.has("--check"))
        throw usageFailure("the argument '--archived' cannot be used with '--check'");
    const auto folder = invocation.has("--archived") ? planFolder(project) / "archive" : planFolder(project);
    const bool check = invocation.has("--check");
    // Loaded once for all plans, and only for --check, as nothing else uses them.
    const auto annotations = check ? loadAnnotations(project) : std::vector<Json>();
    Json plans = Json::array();
    for (const auto& file : planFiles(folder)) plans.push_back(readPlan(file, project, check ? &project : nullptr, annotations));
    return Json{{"plans", std::move(plans)}};
}

Answer runPlanArchive(Context& context) {
    const auto& invocation = context.invocation();
    auto& project = context.project();
    const auto& story = invocation.positional(0, "STORY");
    // The file is found by listing the folder, so no path is ever built from the argument.
    fs::path file;
    // Only the plan folder itself is searched, so a story already archived is not found here.
    for (const auto& candidate : planFiles(planFolder(project)))
        if (equalsIgnoringCase(candidate.stem().string(), story)) file = candidate;
    if (file.empty()) throw Failure("there is no plan for " + story + " in .qap/plans");
    const auto plan = readPlan(file, project, nullptr, {});
    if (!flag(plan, "complete") && !invocation.has("--force"))
        throw Failure("the plan of " + text(plan, "story") + " is not complete: " + std::to_string(plan["itemsDone"].get<int>()) +
                      " of " + std::to_string(plan["itemsTotal"].get<int>()) +
                      " items are done. Pass --force to archive it anyway");
    const auto target = planFolder(project) / "archive" / file.filename();
    // Tested before the move because a rename can replace an existing file of that name without an
    // error.
    if (fs::exists(target)) throw Failure(".qap/plans/archive already holds a plan " + file.filename().string());
    // The archive folder may not exist before the first plan is archived, and the rename does not
    // create it.
    fs::create_directories(target.parent_path());
    fs::rename(file, target);
    return Json{{"plan", {{"story", text(plan, "story")}, {"file", displayPath(target, project.folder())}}},
                {"message", "Archived the plan of " + text(plan, "story") + " to " + displayPath(target, project.folder()) + "."}};
}

}  // namespace qap
