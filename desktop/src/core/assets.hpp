#pragma once

#include <span>
#include <string_view>

namespace korvane {

// One file of the front end, compiled into the program; its bytes live as long as the process.
struct Asset {
    std::string_view path;
    std::string_view contentType;
    std::string_view bytes;
};

// The asset table, generated from the front-end build.
std::span<const Asset> assetTable();

// The asset at exactly this path (case-sensitive), or nullptr.
const Asset* findAsset(std::string_view path);

}  // namespace korvane
