/*
 * Works on path text alone and never asks the file system. isInside compares the segment lists
 * that lexicalSegments builds, while fileNameOf, extensionOf and parentOf cut the text at its last
 * separator and leave "." and ".." in the rest unresolved. No state is kept between calls, so they
 * can come in any order.
 */
#include "paths.hpp"

namespace korvane {
namespace {

// Stops at one character so that "/" stays the root instead of becoming empty.
std::string_view withoutTrailingSeparators(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::vector<std::string> lexicalSegments(std::string_view path) {
    std::vector<std::string> segments;
    // How many leading segments ".." may not remove: 1 keeps the "/" of an absolute path, so
    // "/../a" gives "/" and "a".
    size_t rootCount = 0;
    if (!path.empty() && path.front() == '/') {
        segments.emplace_back("/");
        rootCount = 1;
    }
    size_t i = 0;
    // With `<=`, a path ending in "/" gets a last round at i == size(), where substr is still
    // valid and yields an empty name that is dropped.
    while (i <= path.size()) {
        const size_t end = path.find('/', i);
        const std::string_view name = path.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        if (name.empty() || name == ".") {
            // nothing
        } else if (name == "..") {
            if (segments.size() > rootCount) segments.pop_back();
        } else {
            segments.emplace_back(name);
        }
        if (end == std::string_view::npos) break;
        i = end + 1;
    }
    return segments;
}

std::string joinSegments(const std::vector<std::string>& segments) {
    std::string out;
    for (const auto& segment : segments) {
        if (segment == "/") {
            out = "/";
            continue;
        }
        // The root already ends in "/", so "/", "a", "b" give "/a/b" and not "//a/b".
        if (!out.empty() && out.back() != '/') out += '/';
        out += segment;
    }
    return out;
}

bool isInside(std::string_view base, std::string_view path) {
    const auto baseSegments = lexicalSegments(base);
    const auto pathSegments = lexicalSegments(path);
    // A base without segments, such as "" or ".", contains nothing.
    if (baseSegments.empty() || pathSegments.size() < baseSegments.size()) return false;
    // Whole segments are compared, so "/a/bc" is not inside "/a/b" although the text starts the
    // same.
    for (size_t i = 0; i < baseSegments.size(); ++i) {
        if (baseSegments[i] != pathSegments[i]) return false;
    }
    return true;
}

std::optional<std::string> fileNameOf(std::string_view path) {
    path = withoutTrailingSeparators(path);
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return std::string(name);
}

std::optional<std::string> extensionOf(std::string_view path) {
    const auto name = fileNameOf(path);
    if (!name) return std::nullopt;
    const size_t dot = name->rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    // "a.tar.gz" gives "gz"; "a." gives an empty text, which is not nullopt.
    return name->substr(dot + 1);
}

std::string parentOf(std::string_view path) {
    path = withoutTrailingSeparators(path);
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return "";
    if (slash == 0) return "/";
    // Cutting "/a//b" at its last slash leaves "/a/", trimmed here to "/a".
    return std::string(withoutTrailingSeparators(path.substr(0, slash)));
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace korvane
