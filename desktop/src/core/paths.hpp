#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// Paths are UTF-8 text with "/" as the separator. Comparisons are exact: on a case-sensitive
// file system a folder that differs only in case is another folder.

// The lexical segments of a path: "/" for the root, then the names; "." dropped, ".." removing
// the segment before it (dropped at the root). The file system is never touched.
std::vector<std::string> lexicalSegments(std::string_view path);

// The segments joined back into a path text.
std::string joinSegments(const std::vector<std::string>& segments);

// Whether `path` lies in `base` (or is `base`), decided on the lexical forms alone.
bool isInside(std::string_view base, std::string_view path);

// The last name of a path, trailing separators ignored; nullopt for "", "/", "." and "..".
std::optional<std::string> fileNameOf(std::string_view path);

// The text after the last "." of the last name; nullopt when the name has no ".", when its only
// "." comes first (".profile"), or for "..".
std::optional<std::string> extensionOf(std::string_view path);

// The folder that holds `path` (trailing separators ignored); "/" for names at the root, "" for
// a bare relative name.
std::string parentOf(std::string_view path);

// `folder` joined with `name` by one "/".
std::string joinPath(std::string_view folder, std::string_view name);

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace korvane
