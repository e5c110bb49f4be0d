// The framework's units (a header and its source file) depend one way: no unit reaches itself
// through the units it includes, and the Qt-free half includes nothing of the Qt half. Read from
// the sources, so that a new include that closes a loop fails here rather than in a review.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Graph = std::map<std::string, std::set<std::string>>;

// The name in a line #include "name"; empty for any other line.
std::string QuotedInclude(std::string_view line) {
    auto skipBlanks = [&] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
    };
    skipBlanks();
    if (!line.starts_with('#')) return {};
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("include")) return {};
    line.remove_prefix(7);
    skipBlanks();
    if (!line.starts_with('"')) return {};
    line.remove_prefix(1);
    const std::size_t end = line.find('"');
    return end == std::string_view::npos ? std::string() : std::string(line.substr(0, end));
}

// Units by their path below the source root without the extension ("framework/widgets/form");
// tests are not units of the framework.
Graph ReadUnits(const fs::path& root) {
    Graph graph;
    for (const auto& entry : fs::recursive_directory_iterator(root / "framework")) {
        const fs::path& file = entry.path();
        const std::string ext = file.extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const fs::path relative = fs::relative(file, root);
        if (relative.string().find("/tests/") != std::string::npos) continue;
        const std::string unit = relative.parent_path() / relative.stem();
        auto& uses = graph[unit];
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            const std::string name = QuotedInclude(line);
            if (name.empty()) continue;
            fs::path target = name;
            // Includes are written from the source root or, within a folder, by file name.
            if (!fs::exists(root / target)) target = relative.parent_path() / target;
            if (!fs::exists(root / target)) continue; // outside the tree: Qt, the library
            const std::string used = (target.parent_path() / target.stem()).lexically_normal();
            if (used != unit) uses.insert(used);
        }
    }
    return graph;
}

// A loop of units, first unit repeated at the end; empty when there is none.
std::vector<std::string> FindLoop(const Graph& graph) {
    std::map<std::string, int> state; // 1 on the current path, 2 done
    std::vector<std::string> path;
    std::vector<std::string> loop;
    std::function<bool(const std::string&)> visit = [&](const std::string& unit) {
        state[unit] = 1;
        path.push_back(unit);
        if (auto it = graph.find(unit); it != graph.end())
            for (const std::string& used : it->second) {
                if (state[used] == 1) {
                    loop.assign(std::find(path.begin(), path.end(), used), path.end());
                    loop.push_back(used);
                    return true;
                }
                if (state[used] == 0 && visit(used)) return true;
            }
        path.pop_back();
        state[unit] = 2;
        return false;
    };
    for (const auto& [unit, uses] : graph)
        if (state[unit] == 0 && visit(unit)) break;
    return loop;
}

std::string Join(const std::vector<std::string>& units) {
    std::string s;
    for (const std::string& u : units) s += (s.empty() ? "" : " -> ") + u;
    return s;
}

TEST(FrameworkUnits, IncludeEachOtherOneWay) {
    const Graph graph = ReadUnits(OVANTRA_SOURCE_DIR);
    ASSERT_GT(graph.count("framework/widgets/application"), 0u) << "no framework sources found";
    const std::vector<std::string> loop = FindLoop(graph);
    EXPECT_TRUE(loop.empty()) << "units that reach themselves: " << Join(loop);
}

TEST(FrameworkUnits, TheQtFreeHalfIncludesNothingOfTheQtHalf) {
    for (const auto& [unit, uses] : ReadUnits(OVANTRA_SOURCE_DIR)) {
        if (!unit.starts_with("framework/core/")) continue;
        for (const std::string& used : uses) {
            EXPECT_FALSE(used.starts_with("framework/widgets/")) << unit << " includes " << used;
        }
    }
}

// The check itself finds a loop where there is one.
TEST(FrameworkUnits, FindLoopSeesALoop) {
    const Graph graph{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a", "d"}}, {"d", {}}};
    EXPECT_EQ(Join(FindLoop(graph)), "a -> b -> c -> a");
    EXPECT_TRUE(FindLoop({{"a", {"b"}}, {"b", {}}}).empty());
}

} // namespace
