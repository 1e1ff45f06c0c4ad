// qap story, qap epic and qap feedback: the app's stories, epics and feedback in the Mendix
// Portal, kept for the sample in portal/ beside the project (app.json, stories.json, epics.json,
// feedback.json and the items' files in feedback-files/<uuid>/).
#include <algorithm>

#include "context.hpp"
#include "failure.hpp"
#include "portal_access.hpp"

namespace qap {

namespace {

// One data file of the Portal folder, held in memory together with app.json. Callers change `data`
// through references from `items` and must call `save` for the change to reach the disk; leaving
// early, by an exception for example, drops it.
struct Portal {
    fs::path folder;
    Json app, data;
    std::string file;

    static Portal open(Project& project, const std::string& file) {
        Portal portal;
        portal.folder = project.portalFolder();
        // The presence of app.json decides whether the project has an app in the Portal, so it is
        // tested before any file is read.
        const auto appFile = portal.folder / "app.json";
        if (!fs::exists(appFile))
            throw Failure("no app found in the Mendix Portal for " + project.mpr().filename().string() +
                          ": its Git remote is not Team Server");
        portal.app = readJsonFile(appFile);
        portal.file = file;
        portal.data = readJsonFile(portal.folder / file);
        return portal;
    }
    // Returns a reference into `data`, so edits to its elements are part of the next `save`. A
    // missing or non-array value becomes an empty array first, which lets callers loop and append
    // without a test.
    Json& items(const char* key) {
        if (!data[key].is_array()) data[key] = Json::array();
        return data[key];
    }
    void save() const { writeJsonFile(folder / file, data); }
};

// Gives one more than the highest number in use, so gaps are not filled: S-1 and S-7 lead to 8,
// and an empty list to 1.
int nextNumber(const Json& items, const char* key, const std::string& prefix) {
    int highest = 0;
    for (const auto& item : items) {
        const auto id = text(item, key);
        // Ids without the prefix, or with anything but digits after it, are passed over;
        // `std::stoi` would throw on the rest of S-x and read that of S-12b as 12.
        if (id.starts_with(prefix) && id.size() > prefix.size() &&
            id.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
            highest = std::max(highest, std::stoi(id.substr(prefix.size())));
    }
    return highest + 1;
}

// ---- stories

struct Level {
    // `name` is what a story stores, `flag` what --set-level accepts, and `label` what the message
    // shows: next-sprint is stored as NextSprint and reported as Next sprint.
    const char* name;
    const char* flag;
    const char* label;
};
const Level levels[] = {{"Active", "active", "Active sprint"},
                        {"NextSprint", "next-sprint", "Next sprint"},
                        {"InRefinement", "in-refinement", "In refinement"},
                        {"Backlog", "backlog", "Backlog"}};

// Passes on every field of the story except its tasks, for which it puts a count.
Json storyShape(const Json& story) {
    Json out = story;
    out.erase("tasks");
    out["numberOfTasks"] = list(story, "tasks").size();
    return out;
}

Json storyDetail(const Json& story) {
    Json tasks = Json::array();
    for (const auto& task : list(story, "tasks"))
        tasks.push_back({{"title", text(task, "title")}, {"isDone", flag(task, "isDone")}});
    return {{"story", storyShape(story)}, {"tasks", std::move(tasks)}};
}

// The pointer leads into the portal's own data, so changes through it are saved; adding or
// removing stories can make it invalid.
Json* findStory(Portal& portal, const std::string& id) {
    for (auto& story : portal.items("stories"))
        if (equalsIgnoringCase(text(story, "storyId"), id)) return &story;
    return nullptr;
}

// Applies the story flags in their order; returns what changed, in words.
std::vector<std::string> applyStoryFlags(Portal& portal, Json& story, const Invocation& invocation) {
    // A bad value throws at once, when earlier flags may already have changed `story` in memory.
    // Callers therefore save only after this returns, and the file keeps its old content on
    // failure.
    std::vector<std::string> changed;
    if (const auto status = invocation.value("--set-status")) {
        std::string canonical;
        std::string known;
        for (const auto& name : list(portal.app, "statuses")) {
            known += (known.empty() ? "" : ", ") + name.get<std::string>();
            if (equalsIgnoringCase(name.get<std::string>(), trim(*status))) canonical = name.get<std::string>();
        }
        if (canonical.empty()) throw Failure("the app has no story status " + *status + "; its statuses are " + known);
        // The app's own spelling is stored, not the user's: with a status Done, " done" is saved
        // as Done.
        story["status"] = canonical;
        changed.push_back("status " + canonical);
    }
    if (const auto title = invocation.value("--set-title")) {
        if (trim(*title).empty()) throw Failure("a story needs a title");
        story["title"] = trim(*title);
        changed.push_back("title");
    }
    if (const auto description = invocation.value("--set-description")) {
        story["descriptionPlain"] = *description;
        changed.push_back("description");
    }
    if (const auto points = invocation.value("--set-points")) {
        // At most four digits, so 0 to 9999, which `std::stoi` turns into an int without overflow.
        // A sign, a decimal point or a blank is refused: -1 and 2.5 both fail.
        if (points->empty() || points->size() > 4 || points->find_first_not_of("0123456789") != std::string::npos)
            throw Failure("story points are a whole number of 0 or more, not " + *points);
        story["storyPoints"] = std::stoi(*points);
        changed.push_back(*points + " points");
    }
    if (const auto type = invocation.value("--set-type")) {
        if (*type != "feature" && *type != "bug") throw Failure("a story type is feature or bug, not " + *type);
        story["storyType"] = *type == "bug" ? "Bug" : "Feature";
        changed.push_back("type " + text(story, "storyType"));
    }
    if (const auto levelFlag = invocation.value("--set-level")) {
        const Level* level = nullptr;
        for (const auto& candidate : levels)
            if (*levelFlag == candidate.flag) level = &candidate;
        if (!level) throw Failure("a level is active, next-sprint, in-refinement or backlog, not " + *levelFlag);
        story["storyLevel"] = level->name;
        changed.push_back(std::string("level ") + level->label);
    }
    const auto& tasks = invocation.all("--add-task");
    for (const auto& task : tasks) {
        if (trim(task).empty()) throw Failure("a task needs a title");
        // A missing or non-array task list is replaced by an empty one, so that the new tasks can
        // be appended.
        if (!story["tasks"].is_array()) story["tasks"] = Json::array();
        story["tasks"].push_back({{"title", trim(task)}, {"isDone", false}});
    }
    if (!tasks.empty()) changed.push_back(std::to_string(tasks.size()) + (tasks.size() == 1 ? " new task" : " new tasks"));
    return changed;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& word : words) out += (out.empty() ? "" : ", ") + word;
    return out;
}

// ---- epics

Json epicList(Portal& epics, Project& project) {
    // Counts and points are added up from stories.json on every call, so a caller that changes
    // stories must save them first.
    const auto stories = Portal::open(project, "stories.json");
    Json out = Json::array();
    for (const auto& epic : epics.items("epics")) {
        int count = 0, points = 0;
        for (const auto& story : list(stories.data, "stories"))
            if (text(story, "epicId") == text(epic, "epicId")) {
                ++count;
                points += story.value("storyPoints", 0);
            }
        out.push_back({{"epicId", text(epic, "epicId")},
                       {"name", text(epic, "name")},
                       {"objective", text(epic, "objective")},
                       {"numberOfStories", count},
                       {"numberOfStoryPoints", points}});
    }
    return out;
}

// ---- feedback

Json itemShape(Project& project, const Json& item) {
    // Leaves out `files`, the names as stored; `runFeedback` puts full paths there when files are
    // fetched.
    Json out = item;
    out.erase("files");
    if (item.contains("page")) {
        const auto found = project.page(text(item, "page"));
        // The name must belong to an element of kind page; a snippet or layout of that name gives
        // false.
        out["pageFound"] = found && text(*found.item, "kind", "page") == "page";
    }
    return out;
}

Json* findItem(Portal& portal, const std::string& id) {
    // #12 and 12 name the same item. The display id may be stored as a number or a string: `dump`
    // turns the number 12 into the text 12 for the comparison, while a string would keep its
    // quotes there and is matched through `text`.
    const auto wanted = id.starts_with("#") ? id.substr(1) : id;
    for (auto& item : portal.items("items"))
        if (equalsIgnoringCase(text(item, "uuid"), wanted) ||
            (item.contains("displayId") && item["displayId"].dump() == wanted) || text(item, "displayId") == wanted)
            return &item;
    return nullptr;
}

// Copies the item's files into <folder>/<uuid>/ and answers their full paths.
Json fetchFiles(const Portal& portal, const Json& item, const std::string& folder) {
    const auto uuid = text(item, "uuid");
    const auto source = portal.folder / "feedback-files" / uuid;
    const auto target = fs::absolute(fs::path(folder)) / uuid;
    std::error_code error;
    fs::create_directories(target, error);
    if (error) throw Failure("cannot make the folder " + target.string() + ": " + error.message());
    Json paths = Json::array();
    for (const auto& name : list(item, "files")) {
        const fs::path file = name.get<std::string>();
        // Only bare file names are copied; a name such as a/b.png or .. is skipped without an
        // error and is missing from the answer.
        if (file.has_parent_path() || file.filename() != file || file == "..") continue;
        // An existing copy is replaced, so the same item can be fetched again. A failure stops the
        // run and leaves the files copied so far in place.
        fs::copy_file(source / file, target / file, fs::copy_options::overwrite_existing, error);
        if (error) throw Failure("cannot fetch " + file.string() + " of item " + uuid + ": " + error.message());
        paths.push_back((target / file).string());
    }
    return paths;
}

}  // namespace

Answer runStory(Context& context) {
    const auto& invocation = context.invocation();
    auto& project = context.project();
    requirePortalAccess("");
    auto portal = Portal::open(project, "stories.json");
    // The first mode that applies answers: --all, then --statuses, then --create, and otherwise
    // the story named by its id.
    if (invocation.has("--all")) {
        Json stories = Json::array();
        for (const auto& story : portal.items("stories")) stories.push_back(storyShape(story));
        return Json{{"app", text(portal.app, "app")}, {"stories", std::move(stories)}};
    }
    if (invocation.has("--statuses")) return Json{{"statuses", list(portal.app, "statuses")}};
    if (const auto title = invocation.value("--create")) {
        if (!invocation.positionals.empty())
            throw usageFailure("unexpected argument '" + invocation.positionals[0] + "' found");
        if (trim(*title).empty()) throw Failure("a story needs a title");
        auto& stories = portal.items("stories");
        int sortId = 0;
        // The new story gets the highest number of all: if the largest sortId is 4, it gets 5.
        for (const auto& story : stories) sortId = std::max(sortId, story.value("sortId", 0));
        const auto& statuses = list(portal.app, "statuses");
        Json story = {{"storyId", "S-" + std::to_string(nextNumber(stories, "storyId", "S-"))},
                      {"title", trim(*title)},
                      {"status", statuses.empty() ? "" : statuses[0].get<std::string>()},
                      {"storyType", "Feature"},
                      {"storyLevel", "Backlog"},
                      {"sortId", sortId + 1},
                      {"tasks", Json::array()}};
        // Runs after the defaults are set, so flags such as --set-status override them, and before
        // the story is added, so a bad flag leaves no half-made story behind.
        applyStoryFlags(portal, story, invocation);
        stories.push_back(story);
        portal.save();
        auto answer = storyDetail(story);
        answer["message"] = "Created " + text(story, "storyId") + ".";
        return answer;
    }
    const auto& id = invocation.positional(0, "STORY");
    auto* story = findStory(portal, id);
    if (!story) throw Failure("the app has no story " + id);
    const auto changed = applyStoryFlags(portal, *story, invocation);
    auto answer = storyDetail(*story);
    // Without any change flag the command only shows the story and writes nothing.
    if (!changed.empty()) {
        portal.save();
        answer["message"] = "Changed " + joined(changed) + ".";
    }
    return answer;
}

Answer runEpic(Context& context) {
    const auto& invocation = context.invocation();
    auto& project = context.project();
    requirePortalAccess("epics");
    auto portal = Portal::open(project, "epics.json");
    auto& epics = portal.items("epics");
    std::string message;
    if (const auto name = invocation.value("--create")) {
        if (!invocation.positionals.empty())
            throw usageFailure("unexpected argument '" + invocation.positionals[0] + "' found");
        if (trim(*name).empty()) throw Failure("an epic needs a name");
        Json epic = {{"epicId", "E-" + std::to_string(nextNumber(epics, "epicId", "E-"))},
                     {"name", trim(*name)},
                     {"objective", trim(invocation.value("--set-objective").value_or(""))}};
        // Built before the move below, which takes the content out of `epic`.
        message = "Created the epic " + text(epic, "epicId") + ".";
        epics.push_back(std::move(epic));
        portal.save();
    } else if (!invocation.positionals.empty()) {
        const auto& id = invocation.positionals[0];
        auto at = std::find_if(epics.begin(), epics.end(),
                               [&](const Json& epic) { return equalsIgnoringCase(text(epic, "epicId"), id); });
        if (at == epics.end()) throw Failure("the app has no epic " + id);
        // Kept as a copy, since `erase` makes `at` invalid and the id is still needed for the
        // stories and the message.
        const auto epicId = text(*at, "epicId");
        if (invocation.has("--delete")) {
            epics.erase(at);
            portal.save();
            // The stories of a deleted epic lose their `epicId`, or they would go on naming an
            // epic that is gone. The stories themselves stay.
            auto stories = Portal::open(project, "stories.json");
            for (auto& story : stories.items("stories"))
                if (text(story, "epicId") == epicId) story.erase("epicId");
            stories.save();
            message = "Deleted the epic " + epicId + ".";
        } else {
            if (!invocation.has("--set-name") && !invocation.has("--set-objective"))
                throw usageFailure("nothing to change: pass --set-name, --set-objective or --delete");
            if (const auto name = invocation.value("--set-name")) {
                if (trim(*name).empty()) throw Failure("an epic needs a name");
                (*at)["name"] = trim(*name);
            }
            if (const auto objective = invocation.value("--set-objective")) (*at)["objective"] = trim(*objective);
            portal.save();
            message = "Changed the epic " + epicId + ".";
        }
    }
    // Every successful call answers with the whole list, worked out after the saves above, so the
    // totals match the new state.
    Json answer = {{"epics", epicList(portal, project)}};
    if (!message.empty()) answer["message"] = message;
    return answer;
}

Answer runFeedback(Context& context) {
    const auto& invocation = context.invocation();
    auto& project = context.project();
    requirePortalAccess("feedback");
    auto portal = Portal::open(project, "feedback.json");
    if (invocation.positionals.empty()) {
        if (invocation.has("--files") || invocation.has("--set-status"))
            throw usageFailure("the following required arguments were not provided: <ITEM>");
        Json items = Json::array();
        // `closedDate` marks an item as closed; without --all such items are left out.
        for (const auto& item : portal.items("items"))
            if (invocation.has("--all") || !item.contains("closedDate")) items.push_back(itemShape(project, item));
        return Json{{"app", text(portal.app, "app")}, {"items", std::move(items)}};
    }
    const auto& id = invocation.positionals[0];
    auto* item = findItem(portal, id);
    if (!item) throw Failure("the app has no feedback item " + id);
    if (const auto status = invocation.value("--set-status")) {
        if (trim(*status).empty()) throw Failure("a status needs a name");
        (*item)["status"] = trim(*status);
        // Keeps the date in step with the status, as the list goes by the date alone. Closing
        // again sets a new date, and any other status reopens the item.
        if (equalsIgnoringCase(trim(*status), "Closed"))
            (*item)["closedDate"] = utcTimestamp();
        else
            item->erase("closedDate");
        portal.save();
        return Json{{"item", itemShape(project, *item)}, {"message", "Status set to " + trim(*status) + "."}};
    }
    auto shaped = itemShape(project, *item);
    if (const auto folder = invocation.value("--files")) shaped["files"] = fetchFiles(portal, *item, *folder);
    return Json{{"item", std::move(shaped)}};
}

}  // namespace qap
