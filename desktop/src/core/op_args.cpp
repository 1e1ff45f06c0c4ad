/*
 * Looks up named members of an operation's JSON arguments and checks their types. The optional
 * readers treat a wrong type as absence, while the required ones answer an error text. Single
 * members are handed out as pointers into the arguments, so those must outlive them; the required
 * readers and the lists return copies.
 */
#include "op_args.hpp"

namespace korvane {
namespace {

// How the JSON reader names a value it did not expect.
std::string describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "boolean `" + writeJson(value) + "`";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer `" + writeJson(value) + "`";
        case Json::value_t::number_float:
            return "floating point `" + writeJson(value) + "`";
        case Json::value_t::string:
            // Written as JSON, so the text arrives quoted and escaped.
            return "string " + writeJson(value);
        case Json::value_t::array:
            return "sequence";
        case Json::value_t::object:
            return "map";
        default:
            return "value";
    }
}

Error typeError(const Json& value, const char* expected) {
    return Error("invalid type: " + describe(value) + ", expected " + expected);
}

}  // namespace

// A member that holds JSON null is still found; nullptr means there is no such member or `args` is
// not an object.
const Json* argMember(const Json& args, const char* name) {
    if (!args.is_object()) return nullptr;
    const auto it = args.find(name);
    return it == args.end() ? nullptr : &*it;
}

// A member of another type is also reported as missing, while an empty string is accepted.
Result<std::string> requiredText(const Json& args, const char* name) {
    const std::string* text = optionalText(args, name);
    if (!text) return Error(std::string(name) + " is missing");
    return *text;
}

const std::string* optionalText(const Json& args, const char* name) {
    const Json* value = argMember(args, name);
    if (!value || !value->is_string()) return nullptr;
    return &value->get_ref<const std::string&>();
}

std::vector<std::string> optionalTextList(const Json& args, const char* name) {
    const Json* value = argMember(args, name);
    if (!value || !value->is_array()) return {};
    std::vector<std::string> texts;
    for (const Json& item : *value) {
        // One item that is not a string discards the whole list: ["a", 5] gives an empty one, just
        // like an absent member.
        if (!item.is_string()) return {};
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

Result<std::vector<std::string>> requiredTextList(const Json& args, const char* name) {
    const Json* value = argMember(args, name);
    // An absent member reads as null: "invalid type: null, expected a sequence".
    if (!value) return typeError(Json(nullptr), "a sequence");
    if (!value->is_array()) return typeError(*value, "a sequence");
    std::vector<std::string> texts;
    texts.reserve(value->size());
    for (const Json& item : *value) {
        // The first wrong item ends the reading: ["a", 5] gives "invalid type: integer `5`,
        // expected a string". An empty array is accepted.
        if (!item.is_string()) return typeError(item, "a string");
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

}  // namespace korvane
