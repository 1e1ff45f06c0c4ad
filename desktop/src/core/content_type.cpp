/*
 * Picks a MIME type by comparing the ending of a path with a small constant table, one entry after
 * another. The returned views point at string literals, so they stay valid after the path is gone.
 */
#include "content_type.hpp"

#include <array>
#include <string>
#include <utility>

#include "paths.hpp"

namespace korvane {

std::string_view contentTypeFor(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes{{
        {"js", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"html", "text/html; charset=utf-8"},
        {"json", "application/json"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"ttf", "font/ttf"},
        {"woff2", "font/woff2"},
    }};
    // "a.min.JS" gives "JS" and matches "js"; "v1.2/readme" gives "2/readme", because a dot in a
    // folder name counts too, and ends at the default.
    const size_t dot = path.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
    for (const auto& [known, type] : kTypes) {
        // Every known extension is ASCII, so ASCII case folding equals full lower-casing here.
        if (equalsIgnoringAsciiCase(extension, known)) return type;
    }
    return "application/octet-stream";
}

}  // namespace korvane
