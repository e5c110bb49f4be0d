// The folders that the tiers are made of, and where a file of the tree belongs: to one of them,
// to the tests (any tests/ folder, and bench/, fuzz/, testing/ and tests/ at the top), or to
// neither (examples/, and any file of core/, tools/ or demo/ outside the known folders).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tree_check {

enum class Tier { Core = 1, Tools = 2, Demo = 3 };

struct FolderUnit {
    std::string_view path; // "core/raster"
    Tier tier;
};

// The folder unit that holds path; none for a test file or a file outside the tiers.
std::optional<FolderUnit> FolderOf(std::string_view path);

bool IsTestFile(std::string_view path);

// A file under core/, tools/ or demo/, test or not.
bool InTierTree(std::string_view path);

// Headers that only the core may see: the raster, the floating-point environment and the
// library's sources.
bool IsPrivateHeader(std::string_view path);

std::string_view TierName(Tier tier);

} // namespace tree_check
