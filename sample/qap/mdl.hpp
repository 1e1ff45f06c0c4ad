#pragma once

#include <string>

#include "json.hpp"
#include "store.hpp"

namespace qap {

// The model in MDL, the statement language of korvane, as the answers carry it in `source`.
// Written from the data so that it always says what the rest of the answer says.
std::string entitySource(const Module& module, const Json& entity);
std::string enumerationSource(const Module& module, const Json& enumeration);
std::string stepSource(const Json& step);
std::string flowSource(const Module& module, const Json& flow);
std::string widgetSource(const Json& widget, int depth = 0);
std::string pageSource(const Module& module, const Json& page);
std::string documentSource(const Module& module, const Json& document);

// A JSON object of settings as MDL options: (name: 'value', ...).
std::string optionList(const Json& properties);

}  // namespace qap
