#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

inline constexpr size_t kFindFilesLimit = 500;
inline constexpr int kFindFilesDepth = 8;  // levels of folders below the root that are entered

// The files below `root` whose names, lower-cased, end with `extension` lower-cased (an empty
// extension matches every file). Depth-first, most recently found folder first; links are matched
// by name and never followed; folders named in `skip` (ignoring ASCII case) are not entered;
// folders that cannot be listed are passed over. At the limit the walk stops and the paths come
// in the order found; otherwise they are sorted by `comparePathSegments`.
std::vector<std::string> findFiles(const std::string& root, const std::vector<std::string>& skip,
                                   std::string_view extension);

// Path order: segment by segment, each compared by code values (so "a/b" comes before "a-c").
bool comparePathSegments(std::string_view a, std::string_view b);

}  // namespace korvane
