// The rules see what they are for: each tiny tree below breaks the rules it names, with a fault
// that mentions the files, and no other rule reports anything for it.
#include "find_loop.h"
#include "tier_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tree_check;

using Rule = Faults (*)(const SourceTree&);

// The names are what Expected::rule is matched against, so the two spellings must agree. A rule
// left out of this table is run for no case.
const std::pair<const char*, Rule> Rules[] = {
    {"FilesInNoFolder", FilesInNoFolder},
    {"UnresolvedIncludes", UnresolvedIncludes},
    {"ArrowsAgainstTheTiers", ArrowsAgainstTheTiers},
    {"FolderCycles", FolderCycles},
    {"UnitCycles", UnitCycles},
    {"RasterIncludesOutsideCoreAndDemo", RasterIncludesOutsideCoreAndDemo},
    {"PrivateHeadersReachedFromTools", PrivateHeadersReachedFromTools},
    {"QtInTheQtFreeHalf", QtInTheQtFreeHalf},
};

// A file and the tree's files it includes.
struct Node {
    std::string path;
    std::set<std::string> includes;
    // Defaulted so that a node can be written as a path and its includes alone.
    std::set<std::string> external = {};
    std::set<std::string> missing = {};
};

// The three sets go into SourceFile in the order of its fields: includes, external, missing. They
// have the same type, so a swap would still compile. Nothing is read from disk or resolved, so an
// include may name a path that has no node of its own; a path given twice keeps the later node.
SourceTree Tree(std::initializer_list<Node> nodes) {
    SourceTree tree;
    for (const Node& n : nodes) tree[n.path] = {n.includes, n.external, n.missing};
    return tree;
}

// A rule that must report. A misspelled rule name matches nothing, and the rule that was meant
// then fails for its unexpected report.
struct Expected {
    const char* rule;
    const char* mention; // a part of one of its faults
};

// One tree with the rules it breaks. Rules not listed must report nothing, so an empty list stands
// for a tree that keeps them all. One Expected per rule is the limit, because the test keeps only
// the last match.
struct Case {
    const char* what;
    SourceTree tree;
    std::vector<Expected> faults;
};

const Case Cases[] = {
    {"a clean tree, with tests and the demo free to reach the raster",
     Tree({
         {"core/raster/raster.h", {"core/fpu/fpu.h"}},
         {"core/fpu/fpu.h", {}},
         {"core/library/include/ovantra/ovantra.h", {}, {"ovantra/version.h"}},
         {"core/library/src/draw.cpp",
          {"core/raster/raster.h", "core/library/include/ovantra/ovantra.h"}},
         {"tools/list/list.h", {"core/library/include/ovantra/ovantra.h"}},
         {"tools/cli/cli.cpp", {"tools/list/list.h"}, {"vector"}},
         {"demo/press/press.h", {"core/raster/raster.h"}},
         {"demo/commands/main.cpp", {"tools/cli/cli.cpp", "demo/press/press.h"}},
         {"demo/framework/widgets/form.h", {"demo/framework/core/classes.h"}, {"QWidget"}},
         {"demo/framework/core/classes.h", {}},
         {"core/raster/tests/sweep_test.cpp", {"demo/press/press.h"}},
         {"tools/list/tests/list_test.cpp", {"core/raster/raster.h"}},
         {"demo/window/tests/window_test.cpp", {}, {}, {"window_test.moc"}},
         {"examples/example.cpp", {"core/library/include/ovantra/ovantra.h"}},
     }),
     {}},
    {"core includes tools",
     Tree({{"core/raster/raster.cpp", {"tools/list/list.h"}}, {"tools/list/list.h", {}}}),
     {{"ArrowsAgainstTheTiers",
       "core/raster/raster.cpp includes tools/list/list.h: core -> tools"}}},
    {"core includes the demo",
     Tree({{"core/library/src/draw.cpp", {"demo/press/press.h"}}, {"demo/press/press.h", {}}}),
     {{"ArrowsAgainstTheTiers", "core -> demo"}}},
    {"tools include the demo",
     Tree({{"tools/cli/cli.cpp", {"demo/commands/demo_commands.h"}},
           {"demo/commands/demo_commands.h", {}}}),
     {{"ArrowsAgainstTheTiers", "tools/cli/cli.cpp includes demo/commands/demo_commands.h"}}},
    {"the library includes a test's header",
     Tree({{"core/library/src/draw.cpp", {"core/raster/tests/properties.h"}},
           {"core/raster/tests/properties.h", {}}}),
     {{"ArrowsAgainstTheTiers", "a test or a file outside the tiers"}}},
    {"two tools folders in a cycle",
     Tree({{"tools/list/list.cpp", {"tools/cli/cli.h"}},
           {"tools/cli/cli.cpp", {"tools/list/reader.h"}},
           {"tools/cli/cli.h", {}},
           {"tools/list/reader.h", {}}}),
     {{"FolderCycles", "tools/cli -> tools/list -> tools/cli"}}},
    {"a cycle across the tiers is a backward arrow as well",
     Tree({{"core/raster/raster.cpp", {"demo/press/press.h"}},
           {"demo/press/press.cpp", {"core/raster/raster.h"}},
           {"demo/press/press.h", {}},
           {"core/raster/raster.h", {}}}),
     {{"ArrowsAgainstTheTiers", "core -> demo"},
      {"FolderCycles", "core/raster -> demo/press -> core/raster"}}},
    {"two units of the framework in a cycle",
     Tree({{"demo/framework/core/gdi.h", {"demo/framework/core/image.h"}},
           {"demo/framework/core/image.h", {}},
           {"demo/framework/core/image.cpp", {"demo/framework/core/gdi.h"}}}),
     {{"UnitCycles", "demo/framework/core/gdi -> demo/framework/core/image -> "
                     "demo/framework/core/gdi"}}},
    {"outside the framework a header may serve its own folder's dispatcher",
     Tree({{"tools/cli/commands.h", {"tools/cli/cli.h"}},
           {"tools/cli/cli.h", {}},
           {"tools/cli/cli.cpp", {"tools/cli/cli.h", "tools/cli/commands.h"}}}),
     {}},
    {"a tool includes a raster header",
     Tree({{"tools/list/list.cpp", {"core/raster/raster.h"}}, {"core/raster/raster.h", {}}}),
     {{"RasterIncludesOutsideCoreAndDemo", "tools/list/list.cpp includes core/raster/raster.h"},
      {"PrivateHeadersReachedFromTools", "tools/list/list.cpp -> core/raster/raster.h"}}},
    {"an example includes an fpu header",
     Tree({{"examples/example.cpp", {"core/fpu/fpu.h"}}, {"core/fpu/fpu.h", {}}}),
     {{"RasterIncludesOutsideCoreAndDemo", "examples/example.cpp includes core/fpu/fpu.h"},
      {"PrivateHeadersReachedFromTools", "examples/example.cpp -> core/fpu/fpu.h"}}},
    {"a tool reaches the raster through a public header",
     Tree({{"tools/cli/cli.cpp", {"core/library/include/ovantra/ovantra.h"}},
           {"core/library/include/ovantra/ovantra.h", {"core/raster/raster.h"}},
           {"core/raster/raster.h", {}}}),
     {{"PrivateHeadersReachedFromTools",
       "tools/cli/cli.cpp -> core/library/include/ovantra/ovantra.h -> core/raster/raster.h"}}},
    {"a tool reaches the library's sources through another tool",
     Tree({{"tools/cli/cli.cpp", {"tools/list/list.h"}},
           {"tools/list/list.h", {"core/library/src/checks.h"}},
           {"core/library/src/checks.h", {}}}),
     {{"PrivateHeadersReachedFromTools",
       "tools/cli/cli.cpp -> tools/list/list.h -> core/library/src/checks.h"}}},
    {"the Qt-free half includes the Qt half",
     Tree({{"demo/framework/core/gdi.cpp", {"demo/framework/widgets/peers.h"}},
           {"demo/framework/widgets/peers.h", {}}}),
     {{"QtInTheQtFreeHalf", "demo/framework/core/gdi.cpp includes demo/framework/widgets"}}},
    {"the Qt-free half includes a Qt header",
     Tree({{"demo/framework/core/font.cpp", {}, {"QFont"}}}),
     {{"QtInTheQtFreeHalf", "demo/framework/core/font.cpp includes <QFont>"}}},
    {"a source file in a folder of no tier",
     Tree({{"core/paint/paint.cpp", {}}}),
     {{"FilesInNoFolder", "core/paint/paint.cpp"}}},
    {"a quoted name found nowhere",
     Tree({{"tools/list/list.cpp", {}, {}, {"list_old.h"}}}),
     {{"UnresolvedIncludes", "\"list_old.h\""}}},
};

// Runs all the rules on each tree, so a rule that is silent when it should report and one that
// reports when it shouldn't both fail.
TEST(TierRules, EachPlantedFaultIsSeenByItsRulesAlone) {
    for (const Case& c : Cases) {
        // Names the row in a failure message, as all rows share the checks below.
        SCOPED_TRACE(c.what);
        for (const auto& [name, rule] : Rules) {
            const Faults faults = rule(c.tree);
            const Expected* expected = nullptr;
            // Compared through std::string, since == on two const char* would compare addresses.
            for (const Expected& e : c.faults)
                if (std::string(e.rule) == name) expected = &e;
            if (expected == nullptr) {
                // The streamed message is evaluated only when the expectation fails, so front()
                // isn't called on an empty list.
                EXPECT_TRUE(faults.empty()) << name << " reports " << faults.front();
                continue;
            }
            // One fault with the mention is enough. The row with core/library/src/checks.h gives
            // two, one starting at tools/cli/cli.cpp and one at tools/list/list.h, as each of
            // these files is a start of its own.
            bool mentioned = false;
            for (const std::string& fault : faults)
                mentioned |= fault.find(expected->mention) != std::string::npos;
            EXPECT_TRUE(mentioned) << name << " does not report \"" << expected->mention << "\" ("
                                   << faults.size() << " faults)";
        }
    }
}

TEST(TierRules, FindLoopGivesTheLoopItself) {
    const Graph graph{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a", "d"}}, {"d", {}}};
    // The search starts at a, the first key. At c the neighbour a is on the path, so it stops
    // before d is visited.
    EXPECT_EQ(JoinPath(FindLoop(graph)), "a -> b -> c -> a");
    // x only leads to the loop and is cut off.
    EXPECT_EQ(JoinPath(FindLoop({{"x", {"y"}}, {"y", {"z"}}, {"z", {"y"}}})), "y -> z -> y");
    // c is reached twice, from b and then from a, but is Done the second time, which makes no
    // loop.
    EXPECT_TRUE(FindLoop({{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}).empty());
}

} // namespace
