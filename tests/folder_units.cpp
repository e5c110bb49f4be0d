#include "folder_units.h"

#include <array>

namespace tree_check {

namespace {

// Every folder of a tier; a source file of core/, tools/ or demo/ in none of them fails the
// tree's check, so that a new folder is placed in its tier here before it is used.
constexpr std::array Units{
    FolderUnit{"core/fpu", Tier::Core},
    FolderUnit{"core/raster", Tier::Core},
    FolderUnit{"core/library", Tier::Core},
    FolderUnit{"tools/input", Tier::Tools},
    FolderUnit{"tools/list", Tier::Tools},
    FolderUnit{"tools/image_io", Tier::Tools},
    FolderUnit{"tools/cli", Tier::Tools},
    FolderUnit{"tools/python", Tier::Tools},
    FolderUnit{"demo/press", Tier::Demo},
    FolderUnit{"demo/framework/core", Tier::Demo},
    FolderUnit{"demo/framework/widgets", Tier::Demo},
    FolderUnit{"demo/ximage", Tier::Demo},
    FolderUnit{"demo/window", Tier::Demo},
    FolderUnit{"demo/commands", Tier::Demo},
};

bool Under(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

} // namespace

bool IsTestFile(std::string_view path) {
    for (std::string_view top : {"bench", "fuzz", "testing", "tests"})
        if (Under(path, top)) return true;
    return path.find("/tests/") != std::string_view::npos;
}

bool InTierTree(std::string_view path) {
    return Under(path, "core") || Under(path, "tools") || Under(path, "demo");
}

std::optional<FolderUnit> FolderOf(std::string_view path) {
    if (IsTestFile(path)) return std::nullopt;
    for (const FolderUnit& unit : Units)
        if (Under(path, unit.path)) return unit;
    return std::nullopt;
}

bool IsPrivateHeader(std::string_view path) {
    return Under(path, "core/raster") || Under(path, "core/fpu") || Under(path, "core/library/src");
}

std::string_view TierName(Tier tier) {
    switch (tier) {
    case Tier::Core:
        return "core";
    case Tier::Tools:
        return "tools";
    case Tier::Demo:
        return "demo";
    }
    return "?";
}

} // namespace tree_check
