/*
 * Checks a SourceTree against the layering of its folders and returns readable faults. Some rules
 * judge each file or its direct includes; the two cycle rules first collapse files into folders or
 * units and hand the resulting graph to FindLoop; PrivateHeadersReachedFromTools follows whole
 * include chains. The rules share no state and only read the tree, so they can run in any order.
 * Because the maps and sets iterate in sorted order, the faults come out in the same order on
 * every run.
 */
#include "tier_rules.h"

#include "find_loop.h"
#include "folder_units.h"

#include <deque>
#include <map>

namespace tree_check {

namespace {

// The slash test keeps core/raster2/a.h out of core/raster, and a path equal to the folder isn't
// under it.
bool Under(const std::string& path, std::string_view folder) {
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// Files that only see the public API: outside core/ and demo/, and not tests.
bool OnThePublicApi(const std::string& path) {
    return !Under(path, "core") && !Under(path, "demo") && !IsTestFile(path);
}

std::string WithoutExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash)
               ? path
               : path.substr(0, dot);
}

} // namespace

Faults FilesInNoFolder(const SourceTree& tree) {
    Faults faults;
    for (const auto& [path, file] : tree)
        if (InTierTree(path) && !IsTestFile(path) && !FolderOf(path))
            faults.push_back(path + " is in no folder of the tiers");
    return faults;
}

Faults UnresolvedIncludes(const SourceTree& tree) {
    Faults faults;
    for (const auto& [path, file] : tree)
        for (const std::string& name : file.missing)
            if (!name.ends_with(".moc"))
                faults.push_back(path + " includes \"" + name + "\", which is nowhere");
    return faults;
}

Faults ArrowsAgainstTheTiers(const SourceTree& tree) {
    Faults faults;
    for (const auto& [path, file] : tree) {
        const auto from = FolderOf(path);
        // Tests and files outside the known folders have no tier, so their own includes aren't
        // judged here.
        if (!from) continue;
        for (const std::string& used : file.includes) {
            const auto to = FolderOf(used);
            if (!to) {
                faults.push_back(path + " includes " + used +
                                 ", a test or a file outside the tiers");
            } else if (to->tier > from->tier) {
                // The comparison relies on Tier's values rising from Core to Demo: tools/list (2)
                // including demo/press (3) is a fault, the reverse isn't.
                faults.push_back(path + " includes " + used + ": " +
                                 std::string(TierName(from->tier)) + " -> " +
                                 std::string(TierName(to->tier)));
            }
        }
    }
    return faults;
}

Faults FolderCycles(const SourceTree& tree) {
    Graph folders;
    for (const auto& [path, file] : tree) {
        const auto from = FolderOf(path);
        if (!from) continue;
        auto& uses = folders[std::string(from->path)];
        for (const std::string& used : file.includes)
            if (const auto to = FolderOf(used); to && to->path != from->path)
                uses.insert(std::string(to->path));
    }
    // FindLoop stops at its first loop, so at most one is reported per run; breaking it may bring
    // up another.
    const std::vector<std::string> loop = FindLoop(folders);
    if (loop.empty()) return {};
    return {"folders that reach themselves: " + JoinPath(loop)};
}

Faults UnitCycles(const SourceTree& tree) {
    Graph units;
    const auto inFramework = [](const std::string& path) {
        return Under(path, "demo/framework") && !IsTestFile(path);
    };
    for (const auto& [path, file] : tree) {
        if (!inFramework(path)) continue;
        // A header and its source share one key, so gdi.h including image.h and image.cpp
        // including gdi.h make a loop, though neither header includes itself.
        const std::string unit = WithoutExtension(path);
        auto& uses = units[unit];
        for (const std::string& used : file.includes)
            if (inFramework(used) && WithoutExtension(used) != unit)
                uses.insert(WithoutExtension(used));
    }
    const std::vector<std::string> loop = FindLoop(units);
    if (loop.empty()) return {};
    return {"units that reach themselves: " + JoinPath(loop)};
}

Faults RasterIncludesOutsideCoreAndDemo(const SourceTree& tree) {
    Faults faults;
    for (const auto& [path, file] : tree) {
        if (!OnThePublicApi(path)) continue;
        for (const std::string& used : file.includes)
            if (Under(used, "core/raster") || Under(used, "core/fpu"))
                faults.push_back(path + " includes " + used +
                                 "; outside the core and the demo only <ovantra/ovantra.h>");
    }
    return faults;
}

Faults PrivateHeadersReachedFromTools(const SourceTree& tree) {
    Faults faults;
    for (const auto& [start, file] : tree) {
        if (!OnThePublicApi(start)) continue;
        // Breadth first, so that the chain reported is a shortest one.
        std::map<std::string, std::string> cameFrom{{start, ""}};
        // cameFrom is also the record of files already met: emplace fails for a known file, which
        // ends the walk even when headers include each other. The empty predecessor of start ends
        // the chain below.
        std::deque<std::string> todo{start};
        while (!todo.empty()) {
            const std::string current = todo.front();
            todo.pop_front();
            if (IsPrivateHeader(current)) {
                std::vector<std::string> chain;
                for (std::string at = current; !at.empty(); at = cameFrom[at])
                    chain.insert(chain.begin(), at);
                faults.push_back("a header of the core's own reached from outside it: " +
                                 JoinPath(chain));
                // The walk doesn't go on through a private header, so a chain ends at the first
                // one it meets.
                continue;
            }
            const auto it = tree.find(current);
            // An include can lie in a folder that wasn't read; it was still tested above, but has
            // no includes to follow.
            if (it == tree.end()) continue;
            for (const std::string& used : it->second.includes)
                if (cameFrom.emplace(used, current).second) todo.push_back(used);
        }
    }
    return faults;
}

Faults QtInTheQtFreeHalf(const SourceTree& tree) {
    Faults faults;
    for (const auto& [path, file] : tree) {
        if (!Under(path, "demo/framework/core") || IsTestFile(path)) continue;
        for (const std::string& used : file.includes)
            if (Under(used, "demo/framework/widgets"))
                faults.push_back(path + " includes " + used + " of the Qt half");
        // ReadSourceTree puts only angle-bracket names in external; an unresolved quoted one is
        // left to UnresolvedIncludes.
        for (const std::string& name : file.external)
            if (name.starts_with('Q') || name.starts_with("qt"))
                faults.push_back(path + " includes <" + name + ">");
    }
    return faults;
}

} // namespace tree_check
