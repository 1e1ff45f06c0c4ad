/*
 * Reads references such as entity:Sales.Order out of text, turns them into JSON, text or a
 * matching key, and checks them against the model. Both text parsers go through readReference,
 * which reads one reference from the start of its input and leaves the caller to judge what
 * follows it. checkReference gathers the model's names of the wanted kind and compares them, but
 * hands steps to checkStep, which works on the steps of one flow. No state is kept between calls;
 * the model comes in through the Project argument.
 */
#include "references.hpp"

#include <algorithm>

namespace qap {

namespace {

bool isKindChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads kind:name[#step][ "hint"] from the start of `in`; `used` tells how much it read.
std::optional<Reference> readReference(std::string_view in, std::size_t& used) {
    std::size_t i = 0;
    while (i < in.size() && isKindChar(in[i])) ++i;
    if (i == 0 || i >= in.size() || in[i] != ':') return std::nullopt;
    Reference reference;
    reference.kind = lower(in.substr(0, i));
    ++i;
    // A name ends at a blank, a tab, a quote, # or ]. In entity:Sales.Order#3 reading stops before
    // the #, and both callers then refuse the reference because of what is left over.
    const auto nameStart = i;
    while (i < in.size() && in[i] != '#' && in[i] != ' ' && in[i] != ']' && in[i] != '"' && in[i] != '\t') ++i;
    reference.name = std::string(in.substr(nameStart, i - nameStart));
    if (reference.name.empty()) return std::nullopt;
    if (reference.kind == "step") {
        if (i >= in.size() || in[i] != '#') return std::nullopt;
        const auto stepStart = ++i;
        while (i < in.size() && in[i] != ' ' && in[i] != ']' && in[i] != '"' && in[i] != '\t') ++i;
        reference.step = std::string(in.substr(stepStart, i - stepStart));
        if (reference.step.empty()) return std::nullopt;
        // j looks ahead over the blanks, and i follows only once a closing quote is found. Without
        // a hint, `used` therefore ends right after the step id; a quote that is never closed
        // voids the whole reference.
        auto j = i;
        while (j < in.size() && in[j] == ' ') ++j;
        if (j < in.size() && in[j] == '"') {
            std::string hint;
            ++j;
            while (j < in.size() && in[j] != '"') {
                // A backslash makes the next character literal, so an escaped quote does not end
                // the hint. referenceText writes the escapes that are undone here.
                if (in[j] == '\\' && j + 1 < in.size()) ++j;
                hint += in[j++];
            }
            if (j >= in.size()) return std::nullopt;
            reference.hint = hint;
            i = j + 1;
        }
    }
    used = i;
    return reference;
}

// All qualified names that a reference of this kind may name.
std::vector<std::string> namesOfKind(Project& project, const std::string& kind) {
    std::vector<std::string> out;
    for (auto& module : project.modules()) {
        auto add = [&](const char* listName, auto keep) {
            for (const auto& item : list(module.data, listName))
                if (keep(item)) out.push_back(module.qualify(text(item, "name")));
        };
        auto any = [](const Json&) { return true; };
        if (kind == "module") out.push_back(module.name());
        if (kind == "entity") add("entities", any);
        if (kind == "enumeration") add("enumerations", any);
        if (kind == "association") add("associations", any);
        // The three words read the same list, without looking at the kind of each flow.
        if (kind == "microflow" || kind == "nanoflow" || kind == "flow") add("flows", any);
        if (kind == "page" || kind == "layout" || kind == "snippet" || kind == "buildingblock")
            add("pages", [&](const Json& item) { return text(item, "kind", "page") == kind; });
        // Compares the kind with the document's own type, so a further document type needs no line
        // here. Parsed kinds are lower case, so only types stored in lower case can match.
        add("documents", [&](const Json& item) { return text(item, "type") == kind; });
        if (kind == "attribute")
            for (const auto& entity : list(module.data, "entities"))
                for (const auto& attribute : list(entity, "attributes"))
                    out.push_back(module.qualify(text(entity, "name")) + "." + text(attribute, "name"));
    }
    return out;
}

// Levenshtein distance with a single row: before round i, row[j] is the cost of turning the first
// i - 1 letters of a into the first j of b. Swapped letters cost two, so "order" and "ordre" are 2
// apart.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Keeps the old value before it is overwritten, since the next column needs it as its
            // diagonal.
            const auto above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string tail(const std::string& name) {
    const auto dot = name.rfind('.');
    return lower(dot == std::string::npos ? name : name.substr(dot + 1));
}

// Names close to the one written: the same last part elsewhere, or a slip of a letter or two.
Json candidatesFor(const std::vector<std::string>& names, const std::string& wanted) {
    // Takes the first five that fit, in model order, not the five closest. Only last parts are
    // compared, so Sales.Order is offered for Shop.Order. Names of three letters or fewer must
    // match exactly, because two edits would let nearly any short name through.
    Json out = Json::array();
    const auto want = tail(wanted);
    for (const auto& name : names) {
        if (out.size() == 5) break;
        const auto have = tail(name);
        if (have == want || (want.size() > 3 && editDistance(have, want) <= 2)) out.push_back(name);
    }
    return out;
}

// Decides by id and caption together, as an id alone may now belong to another step. Expects `out`
// as checkReference builds it, with status and ref filled in.
Json checkStep(Project& project, const Reference& reference, Json out) {
    const auto found = project.flow(reference.name);
    if (!found) {
        out["status"] = "missing";
        auto candidates = candidatesFor(namesOfKind(project, "flow"), reference.name);
        if (!candidates.empty()) out["candidates"] = std::move(candidates);
        return out;
    }
    out["ref"]["name"] = found.module->qualify(text(*found.item, "name"));
    const auto& steps = list(*found.item, "steps");
    const auto same = [](const std::string& a, const std::string& b) { return equalsIgnoringCase(trim(a), trim(b)); };
    const Json* step = nullptr;
    for (const auto& candidate : steps)
        if (text(candidate, "id") == reference.step) step = &candidate;
    // Another step that now bears the written caption, which suggests the step got a new id. The
    // last such step wins.
    const Json* moved = nullptr;
    if (reference.hint)
        for (const auto& candidate : steps)
            if (&candidate != step && same(text(candidate, "summary"), *reference.hint)) moved = &candidate;
    if (step && (!reference.hint || same(text(*step, "summary"), *reference.hint))) {
        out["status"] = "resolved";
        return out;
    }
    if (!step && !moved) {
        out["status"] = "missing";
        return out;
    }
    // Either the id remains under another caption, or only the caption was found. For #3 "Save",
    // with step 3 now "Load" and step 5 "Save", the answer has movedTo "#5" and summary "Load".
    out["status"] = "stale";
    if (moved) out["movedTo"] = "#" + text(*moved, "id");
    if (step) out["summary"] = text(*step, "summary");
    return out;
}

}  // namespace

std::optional<Reference> parseReference(std::string_view in) {
    const auto trimmed = trim(in);
    std::size_t used = 0;
    auto reference = readReference(trimmed, used);
    // The reference must fill the whole text; anything after it makes the text no reference.
    if (!reference || used != trimmed.size()) return std::nullopt;
    return reference;
}

std::vector<std::pair<Reference, std::string>> referencesIn(std::string_view line) {
    std::vector<std::pair<Reference, std::string>> out;
    // Goes on from the next bracket whether or not this one held a reference, so ordinary
    // bracketed text is passed over. With a bracket at the very end, substr gives an empty view,
    // which readReference refuses.
    for (std::size_t at = line.find('['); at != std::string_view::npos; at = line.find('[', at + 1)) {
        std::size_t used = 0;
        const auto rest = line.substr(at + 1);
        auto reference = readReference(rest, used);
        if (reference && used < rest.size() && rest[used] == ']') out.emplace_back(*reference, std::string(rest.substr(0, used)));
    }
    return out;
}

Json referenceJson(const Reference& reference) {
    Json out = {{"kind", reference.kind}, {"name", reference.name}};
    if (reference.kind == "step") {
        out["step"] = reference.step;
        if (reference.hint) out["hint"] = *reference.hint;
    }
    return out;
}

// Needs a kind and a name, but does not check that a step reference has a step.
std::optional<Reference> referenceFromJson(const Json& value) {
    if (!value.is_object() || text(value, "kind").empty() || text(value, "name").empty()) return std::nullopt;
    Reference reference{text(value, "kind"), text(value, "name"), text(value, "step"), std::nullopt};
    if (value.contains("hint")) reference.hint = text(value, "hint");
    return reference;
}

std::string referenceText(const Reference& reference) {
    if (reference.kind != "step") return reference.kind + ":" + reference.name;
    std::string out = "step:" + reference.name + "#" + reference.step;
    if (reference.hint) {
        out += " \"";
        for (char c : *reference.hint) {
            // Escapes quotes and backslashes so that readReference gives back the same hint.
            if (c == '\\' || c == '"') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out;
}

// Leaves the hint out, so a step keeps its key when its caption is reworded.
std::string referenceKey(const Reference& reference) {
    if (reference.kind == "step") return "step:" + lower(reference.name) + "#" + lower(reference.step);
    return lower(reference.kind) + ":" + lower(reference.name);
}

Json checkReference(Project& project, const Reference& reference, const std::string& written) {
    Json out = {{"status", "missing"}, {"text", written}, {"ref", referenceJson(reference)}};
    if (reference.kind == "step") return checkStep(project, reference, std::move(out));
    const auto names = namesOfKind(project, reference.kind);
    std::vector<std::string> matches;
    // A name with a dot must match in full; one without is compared with the short names of all
    // modules and may thus be ambiguous. An attribute needs its full Module.Entity.Attribute form,
    // since its short name still holds a dot.
    const bool qualified = reference.name.find('.') != std::string::npos;
    for (const auto& name : names)
        if (qualified ? equalsIgnoringCase(name, reference.name) : equalsIgnoringCase(shortName(name), reference.name))
            matches.push_back(name);
    if (matches.size() == 1) {
        out["status"] = "resolved";
        out["ref"]["name"] = matches.front();
    } else if (matches.size() > 1) {
        out["status"] = "ambiguous";
        out["candidates"] = matches;
    } else {
        auto candidates = candidatesFor(names, reference.name);
        if (!candidates.empty()) out["candidates"] = std::move(candidates);
    }
    return out;
}

// Stricter than a lookup by id: an ambiguous name or a stale step gives false.
bool resolves(Project& project, const Reference& reference) {
    return text(checkReference(project, reference, referenceText(reference)), "status") == "resolved";
}

}  // namespace qap
