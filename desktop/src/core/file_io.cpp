/*
 * Reads a file into memory in blocks of 64 KiB; the handle closes itself on every return path.
 */
#include "file_io.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace korvane {

std::optional<std::string> readWholeFile(const std::string& path) {
    if (path.find('\0') != std::string::npos) return std::nullopt;  // no file has such a name
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
    // fread returns 0 both at the end and on a failure; this check keeps a partly read file from
    // passing as whole.
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

}  // namespace korvane
