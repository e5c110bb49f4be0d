/*
 * Reads C++ sources and CMakeLists.txt files and turns them into a map from each file to what it
 * includes. ReadExportedNames runs first, since ReadSourceTree needs its name-to-folder map to
 * build the prefixes that Resolve tries. Each name that IncludesIn finds goes through Resolve, and
 * the outcome picks the set it is stored in: a path of the tree, an unresolved quoted name or an
 * unresolved angle-bracket name. Paths are relative to the root with forward slashes, so that a
 * resolved include can be looked up as a key.
 */
#include "source_tree.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tree_check {

namespace fs = std::filesystem;

namespace {

void SkipBlanks(std::string_view& s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
}

// A file that is empty or can't be opened gives an empty string, so it counts as having no
// includes.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The overload with an error code keeps a failed lookup from throwing; it counts as no file, and
// the search goes on.
bool IsFile(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

// Where a name lands in the tree, as a path from the root; empty when it lands nowhere.
std::string Resolve(const fs::path& root, const std::string& from, const IncludeName& include,
                    const std::vector<std::pair<std::string, std::string>>& prefixes) {
    if (include.quoted) {
        // Normalizing folds the dots, so ../list/list.h from tools/cli/cli.cpp becomes
        // tools/list/list.h, the spelling ReadSourceTree uses for its keys.
        const fs::path beside = (fs::path(from).parent_path() / include.name).lexically_normal();
        if (IsFile(root / beside)) return beside.generic_string();
    }
    // A prefix that matches without a file behind it doesn't end the search; a shorter one may
    // still lead to a file.
    for (const auto& [prefix, folder] : prefixes) {
        if (!include.name.starts_with(prefix)) continue;
        const fs::path there =
            (fs::path(folder) / include.name.substr(prefix.size())).lexically_normal();
        if (IsFile(root / there)) return there.generic_string();
    }
    return {};
}

} // namespace

std::vector<IncludeName> IncludesIn(std::string_view text) {
    std::vector<IncludeName> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline: then end is npos and the whole rest is consumed, which
        // ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        SkipBlanks(line);
        if (!line.starts_with('#')) continue;
        line.remove_prefix(1);
        SkipBlanks(line);
        if (!line.starts_with("include")) continue;
        line.remove_prefix(7);
        SkipBlanks(line);
        // Rejects #include_next, whose rest starts with an underscore, and #include MACRO.
        if (line.empty() || (line.front() != '"' && line.front() != '<')) continue;
        const bool quoted = line.front() == '"';
        line.remove_prefix(1);
        const std::size_t close = line.find(quoted ? '"' : '>');
        if (close == std::string_view::npos || close == 0) continue;
        found.push_back({std::string(line.substr(0, close)), quoted});
    }
    return found;
}

// The names in "ovantra_export_folder(<target> <name>)" calls. Read by hand: std::regex trips
// GCC 12's -Wmaybe-uninitialized in the sanitizer build.
std::vector<std::string> ExportedFolderNames(std::string_view text) {
    constexpr std::string_view Call = "ovantra_export_folder(";
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::vector<std::string> names;
    for (std::size_t at = text.find(Call); at != std::string_view::npos;
         at = text.find(Call, at + 1)) {
        const std::size_t close = text.find(')', at);
        if (close == std::string_view::npos) break;
        // For "ovantra_export_folder(r raster)" at 0, Call is 22 characters and close is 30, which
        // leaves the 8 of "r raster".
        std::string_view args = text.substr(at + Call.size(), close - at - Call.size());
        std::vector<std::string_view> words;
        while (!args.empty()) {
            while (!args.empty() && isBlank(args.front())) args.remove_prefix(1);
            std::size_t end = 0;
            while (end < args.size() && !isBlank(args[end])) ++end;
            if (end > 0) words.push_back(args.substr(0, end));
            args.remove_prefix(end);
        }
        if (words.size() == 2) names.emplace_back(words[1]);
    }
    return names;
}

ExportedNames ReadExportedNames(const fs::path& root, const std::vector<std::string>& folders) {
    ExportedNames names;
    for (const std::string& top : folders) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (entry.path().filename() != "CMakeLists.txt") continue;
            const std::string text = ReadText(entry.path());
            const std::string folder =
                fs::relative(entry.path().parent_path(), root).generic_string();
            for (const std::string& name : ExportedFolderNames(text)) names[name] = folder;
        }
    }
    return names;
}

SourceTree ReadSourceTree(const fs::path& root, const std::vector<std::string>& folders,
                          const ExportedNames& names) {
    // Longest names first, so that a name inside another's folder is not taken for it.
    std::vector<std::pair<std::string, std::string>> prefixes;
    // The slash makes a prefix match whole folder names: raster/ doesn't match raster2/a.h.
    for (const auto& [name, folder] : names) prefixes.push_back({name + "/", folder});
    prefixes.push_back({"ovantra/", "core/library/include/ovantra"});
    std::sort(prefixes.begin(), prefixes.end(),
              [](const auto& p, const auto& q) { return p.first.size() > q.first.size(); });

    SourceTree tree;
    for (const std::string& top : folders) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string path = fs::relative(entry.path(), root).generic_string();
            // Creates the entry even for a file without includes, so that rules over the tree see
            // it too.
            SourceFile& file = tree[path];
            for (const IncludeName& include : IncludesIn(ReadText(entry.path()))) {
                const std::string target = Resolve(root, path, include, prefixes);
                if (!target.empty()) {
                    // A file that includes itself resolves but isn't recorded, and doesn't count
                    // as unresolved either.
                    if (target != path) file.includes.insert(target);
                } else {
                    (include.quoted ? file.missing : file.external).insert(include.name);
                }
            }
        }
    }
    return tree;
}

} // namespace tree_check
