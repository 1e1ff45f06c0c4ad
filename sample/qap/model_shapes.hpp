#pragma once

#include "json.hpp"
#include "store.hpp"

namespace qap {

// The answer shapes of model elements, shared by the queries that show them.

// An object of settings as the list of {name, value} the views read.
Json propertyList(const Json& properties);
Json entityShape(const Module& module, const Json& entity);
Json enumerationShape(const Module& module, const Json& enumeration);
Json associationShape(const Module& module, const Json& association);
// A row of the flow and page pickers.
Json listItem(const Module& module, const Json& element, const std::string& kind);

// How a flow step uses its entities, in words ("retrieve", "commit").
std::string useOf(const Json& step);

}  // namespace qap
