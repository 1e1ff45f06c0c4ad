#pragma once

#include <vector>

#include "json.hpp"
#include "store.hpp"

namespace qap {

// Every annotation in .qap/annotations/*.json, files in name order, each with its `file`.
std::vector<Json> loadAnnotations(const Project& project);

}  // namespace qap
