// The tiers of the real tree: core, then tools on the core's public API, then the demo. Read
// from the sources, so that an include that crosses a tier the wrong way, closes a loop or
// reaches into the core's own headers fails here rather than in a review.
#include "source_tree.h"
#include "tier_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tree_check;

const SourceTree& Tree() {
    static const SourceTree tree = [] {
        const ExportedNames names = ReadExportedNames(
            OVANTRA_SOURCE_DIR, {"core", "tools", "demo", "testing", "bench", "fuzz", "tests"});
        return ReadSourceTree(OVANTRA_SOURCE_DIR, {"core", "tools", "demo", "examples"}, names);
    }();
    return tree;
}

std::string Lines(const Faults& faults) {
    std::string text;
    for (const std::string& fault : faults) text += "\n  " + fault;
    return text;
}

// A checker that reads nothing passes everything: the tree must look like the one we know.
TEST(TreeTiers, TheSourcesAreReadAndResolved) {
    const SourceTree& tree = Tree();
    ASSERT_TRUE(tree.contains("core/library/src/draw.cpp")) << "sources not found";
    ASSERT_TRUE(tree.contains("core/library/src/placement.h"));
    EXPECT_TRUE(tree.at("core/library/src/placement.h")
                    .includes.contains("core/raster/ellipse_setup.h"));
    EXPECT_TRUE(
        tree.at("core/library/src/draw.cpp").includes.contains("core/library/src/checks.h"));
    ASSERT_TRUE(tree.contains("tools/list/list_drawing.h"));
    EXPECT_TRUE(tree.at("tools/list/list_drawing.h")
                    .includes.contains("core/library/include/ovantra/ovantra.h"));
    ASSERT_TRUE(tree.contains("demo/commands/ellipse_command.cpp"));
    EXPECT_TRUE(tree.contains("demo/framework/widgets/form/form_loader.cpp"));
    EXPECT_TRUE(tree.contains("examples/clipped_ellipses.cpp"));
}

TEST(TreeTiers, EverySourceFileIsInAFolderOfItsTier) {
    const Faults faults = FilesInNoFolder(Tree());
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(TreeTiers, EveryQuotedIncludeIsFound) {
    const Faults faults = UnresolvedIncludes(Tree());
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(TreeTiers, NoArrowRunsAgainstTheTiers) {
    const Faults faults = ArrowsAgainstTheTiers(Tree());
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(TreeTiers, NoFolderReachesItself) {
    const Faults faults = FolderCycles(Tree());
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(TreeTiers, NoUnitOfTheFrameworkReachesItself) {
    const Faults faults = UnitCycles(Tree());
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(TreeTiers, ToolsAndExamplesIncludeNoRasterOrFpuHeader) {
    const Faults faults = RasterIncludesOutsideCoreAndDemo(Tree());
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(TreeTiers, ToolsAndExamplesReachNoHeaderOfTheCoresOwn) {
    const Faults faults = PrivateHeadersReachedFromTools(Tree());
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(TreeTiers, TheFrameworksQtFreeHalfStaysQtFree) {
    const Faults faults = QtInTheQtFreeHalf(Tree());
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

} // namespace
