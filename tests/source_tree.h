// The tree's source files and what each one includes, resolved as the compiler resolves the
// names: a quoted name beside the including file first, then under the names that the targets
// export (ovantra_export_folder in the CMakeLists), then <ovantra/...> in the public headers.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tree_check {

// One #include line: the name between the quotes or angle brackets.
struct IncludeName {
    std::string name;
    bool quoted = false;
};

// The #include lines of a source text, in order.
std::vector<IncludeName> IncludesIn(std::string_view text);

struct SourceFile {
    std::set<std::string> includes; // files of the tree, as paths from its root
    std::set<std::string> external; // <names> found nowhere in the tree: the system, Qt
    std::set<std::string> missing;  // "names" found nowhere in the tree: generated, or wrong
};

// Files by their path from the root ("core/raster/raster.h").
using SourceTree = std::map<std::string, SourceFile>;

// Exported name ("raster", "framework/core") -> the folder it shows ("core/raster").
using ExportedNames = std::map<std::string, std::string>;

// The names exported by every CMakeLists.txt under the given top-level folders of root.
ExportedNames ReadExportedNames(const std::filesystem::path& root,
                                const std::vector<std::string>& folders);

// Every .h and .cpp under the given top-level folders of root, with their includes resolved.
SourceTree ReadSourceTree(const std::filesystem::path& root,
                          const std::vector<std::string>& folders, const ExportedNames& names);

} // namespace tree_check
