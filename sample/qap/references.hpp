#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json.hpp"
#include "store.hpp"

namespace qap {

// A reference to a model element, as plans and annotations write it: kind:Module.Name, or for a
// step of a flow step:Module.Flow#id with an optional "hint" (the step's caption when written).
struct Reference {
    std::string kind, name, step;
    std::optional<std::string> hint;
};

// Reads one reference text (surrounding white space allowed); nullopt when it is none.
std::optional<Reference> parseReference(std::string_view text);
// Every [reference] in a line of a plan, with the text as written (without the brackets).
std::vector<std::pair<Reference, std::string>> referencesIn(std::string_view line);

Json referenceJson(const Reference& reference);
std::optional<Reference> referenceFromJson(const Json& value);
std::string referenceText(const Reference& reference);
// Case-insensitive key by which notes are matched to elements.
std::string referenceKey(const Reference& reference);

// Looks the reference up in the model: {status, text, ref, movedTo?, summary?, candidates?}.
Json checkReference(Project& project, const Reference& reference, const std::string& written);
// Whether the element exists.
bool resolves(Project& project, const Reference& reference);

}  // namespace qap
