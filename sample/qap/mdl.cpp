/*
 * Renders the JSON of entities, enumerations, flows, pages and other documents as source text
 * built around create statements. Each function takes the JSON, and usually the module that
 * qualifies the name, and returns a string; nothing is stored between calls. A flow is written
 * step by step through stepSource, and a page through widgetSource, which calls itself for nested
 * widgets. Widgets and documents share optionList for their properties.
 */
#include "mdl.hpp"

#include <sstream>

namespace qap {

namespace {

// A single quote inside the value is doubled, so it's becomes 'it''s' and cannot end the literal
// early.
std::string quoted(const std::string& value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// The type is lowered first, so String and string are treated alike and DateTime comes out as
// datetime. An enumeration also carries the name of its enumeration.
std::string attributeType(const Json& attribute) {
    const auto type = lower(text(attribute, "type", "String"));
    if (type == "enumeration") return "enumeration " + text(attribute, "enumeration");
    if (type == "string") {
        // Without a length a string gets 200; zero or a negative length means unlimited.
        const auto length = attribute.value("length", 200);
        return length > 0 ? "string(" + std::to_string(length) + ")" : "string(unlimited)";
    }
    return type;
}

// dump would put a JSON string in double quotes, so strings are returned as they are. Other values
// keep their JSON form, such as true or 4.
std::string valueText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

}  // namespace

// The result brings its own leading space, so callers append it directly, and no properties give
// no brackets at all. Every value is quoted, numbers too: a width of 4 gives " (width: '4')".
std::string optionList(const Json& properties) {
    if (!properties.is_object() || properties.empty()) return "";
    std::string out = " (";
    bool first = true;
    for (const auto& [name, value] : properties.items()) {
        if (!first) out += ", ";
        first = false;
        out += name + ": " + quoted(valueText(value));
    }
    return out + ")";
}

// Clauses come in a fixed order: attributes, extends, event handlers, then the one semicolon that
// closes them all.
std::string entitySource(const Module& module, const Json& entity) {
    std::ostringstream out;
    out << "create " << text(entity, "kind", "persistent") << " entity " << module.qualify(text(entity, "name"))
        << " (";
    const auto& attributes = list(entity, "attributes");
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const auto& attribute = attributes[i];
        out << (i ? "," : "") << "\n  " << text(attribute, "name") << ": " << attributeType(attribute);
        if (flag(attribute, "required")) out << " not null";
        if (flag(attribute, "unique")) out << " unique";
        if (attribute.contains("calculatedBy")) out << " calculated by " << text(attribute, "calculatedBy");
        if (attribute.contains("default")) out << " default " << quoted(text(attribute, "default"));
    }
    // With no attributes the brackets close on the same line, as "()".
    out << (attributes.empty() ? ")" : "\n)");
    if (entity.contains("extends")) out << "\nextends " << text(entity, "extends");
    for (const auto& handler : list(entity, "eventHandlers")) {
        out << "\non " << text(handler, "moment") << " " << text(handler, "event") << " call "
            << text(handler, "microflow") << (flag(handler, "raiseError") ? " raise error" : "");
    }
    out << ";";
    return out.str();
}

// The caption is free text and therefore quoted; the name is written bare.
std::string enumerationSource(const Module& module, const Json& enumeration) {
    std::ostringstream out;
    out << "create enumeration " << module.qualify(text(enumeration, "name")) << " (";
    const auto& values = list(enumeration, "values");
    for (std::size_t i = 0; i < values.size(); ++i)
        out << (i ? "," : "") << "\n  " << text(values[i], "name") << " " << quoted(text(values[i], "caption"));
    out << "\n);";
    return out.str();
}

// Control steps return early with fixed wording. What falls through to the end is an action: an
// optional "$output = ", the activity, and one indented line for each value.
std::string stepSource(const Json& step) {
    const auto kind = text(step, "kind", "action");
    std::ostringstream out;
    if (kind == "start") return "begin";
    if (kind == "end") return step.contains("returnValue") ? "return " + text(step, "returnValue") + ";" : "end;";
    if (kind == "error-end") return "raise error;";
    if (kind == "break") return "break;";
    if (kind == "continue") return "continue;";
    if (kind == "merge") return "-- merge";
    // The summary stands in when a decision has no expression.
    if (kind == "decision") return "if " + text(step, "expression", text(step, "summary")) + " then";
    // The body is only hinted at, since a loop step does not hold its inner steps.
    if (kind == "loop") return "loop " + text(step, "summary") + " begin ... end loop;";
    const auto output = text(step, "output");
    if (!output.empty()) out << "$" << output << " = ";
    out << text(step, "activity", "action");
    for (const auto& value : list(step, "values")) out << "\n  " << text(value, "name") << ": " << text(value, "value");
    out << ";";
    return out.str();
}

// Steps are written in list order, each under its summary as a comment; the connections are not
// read, so branches do not show as nesting.
std::string flowSource(const Module& module, const Json& flow) {
    std::ostringstream out;
    out << "create " << text(flow, "kind", "microflow") << " " << module.qualify(text(flow, "name")) << " (";
    const auto& parameters = list(flow, "parameters");
    for (std::size_t i = 0; i < parameters.size(); ++i)
        out << (i ? ", " : "") << "$" << text(parameters[i], "name") << ": " << text(parameters[i], "type");
    out << ")";
    if (!text(flow, "returns").empty()) out << " returns " << text(flow, "returns");
    out << "\n";
    for (const auto& step : list(flow, "steps")) {
        const auto kind = text(step, "kind", "action");
        if (kind == "start" || kind == "merge") continue;
        std::string line = stepSource(step);
        std::string indented;
        // Adds two spaces after each line break inside a step, so value lines, already indented by
        // two, end up at four.
        for (char c : line) indented += c == '\n' ? std::string("\n  ") : std::string(1, c);
        out << "  -- " << text(step, "summary") << "\n  " << indented << "\n";
    }
    out << "end;";
    return out.str();
}

// Each level indents by two spaces. The text has no line break at its end; the caller writes one
// before each widget. A widget without children gets no braces.
std::string widgetSource(const Json& widget, int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    std::ostringstream out;
    out << indent << text(widget, "type");
    // The type is tested as well, so an id that is null or a number is left out.
    if (widget.contains("widgetId") && widget["widgetId"].is_string()) out << " " << text(widget, "widgetId");
    if (!text(widget, "name").empty()) out << " " << text(widget, "name");
    out << optionList(widget.value("properties", Json::object()));
    const auto& children = list(widget, "children");
    if (children.empty()) return out.str();
    out << " {";
    for (const auto& child : children) out << "\n" << widgetSource(child, depth + 1);
    out << "\n" << indent << "}";
    return out.str();
}

std::string pageSource(const Module& module, const Json& page) {
    std::ostringstream out;
    out << "create " << text(page, "kind", "page") << " " << module.qualify(text(page, "name"));
    if (!text(page, "layout").empty()) out << "\n  layout " << text(page, "layout");
    if (!text(page, "title").empty()) out << "\n  title " << quoted(text(page, "title"));
    out << "\n{";
    // Depth 1 puts the top widgets one level inside the page's braces.
    for (const auto& widget : list(page, "widgets")) out << "\n" << widgetSource(widget, 1);
    out << "\n}";
    return out.str();
}

std::string documentSource(const Module& module, const Json& document) {
    std::ostringstream out;
    out << "create " << text(document, "type") << " " << module.qualify(text(document, "name"))
        << optionList(document.value("properties", Json::object())) << ";";
    // Code blocks follow the finished statement, each below its title as a comment line, and their
    // text is copied unchanged.
    for (const auto& block : list(document, "code")) out << "\n-- " << text(block, "title") << "\n" << text(block, "text");
    return out.str();
}

}  // namespace qap
