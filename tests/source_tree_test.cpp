// Includes are found as the compiler finds them, in a small tree made for the purpose.
#include "source_tree.h"

#include "testing/files/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

using namespace tree_check;
namespace fs = std::filesystem;

// Four of the nine lines yield a name. The commented one doesn't start with #, #include_next and
// MACRO have no quote or angle bracket where one is needed, the #define isn't an include, and the
// empty name is dropped. The carriage return after "d.h" lies behind the closing quote, and <f>
// ends the text without a newline.
TEST(SourceTree, IncludesInReadsIncludeLinesAlone) {
    const auto found = IncludesIn("#include \"a.h\"\n"
                                  "  #  include <b/c.h>  // why\n"
                                  "\t#include\t\"d.h\"\r\n"
                                  "// #include \"commented.h\"\n"
                                  "#include_next <next.h>\n"
                                  "#define NAME \"e.h\"\n"
                                  "#include MACRO\n"
                                  "#include \"\"\n"
                                  "#include <f>");
    // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
    // result.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].name, "a.h");
    EXPECT_TRUE(found[0].quoted);
    EXPECT_EQ(found[1].name, "b/c.h");
    EXPECT_FALSE(found[1].quoted);
    EXPECT_EQ(found[2].name, "d.h");
    EXPECT_EQ(found[3].name, "f");
}

// Creates the parent folders first, since an ofstream doesn't. The temporary stream closes at the
// end of the statement, so the text is written out before the tree is read.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(SourceTree, NamesResolveBesideTheFileThenThroughTheExportedFolders) {
    TempDir dir;
    const fs::path root = dir.File("tree");
    Write(root / "core/raster/CMakeLists.txt",
          "add_library(r OBJECT raster.cpp)\novantra_export_folder(r raster)\n");
    Write(root / "core/raster/raster.h", "");
    Write(root / "core/raster/local.h", "");
    Write(root / "core/raster/raster.cpp", "#include \"local.h\"\n#include \"raster/raster.h\"\n"
                                           "#include <vector>\n#include \"gone.h\"\n");
    Write(root / "demo/framework/core/CMakeLists.txt",
          "ovantra_export_folder( platform  framework/core )\n");
    Write(root / "demo/framework/core/gdi.h", "");
    Write(root / "core/library/include/ovantra/ovantra.h", "#include <ovantra/version.h>\n");
    Write(root / "tools/cli/raster/raster.h", "");
    Write(root / "tools/cli/cli.cpp",
          "#include \"raster/raster.h\"\n#include <raster/raster.h>\n"
          "#include <ovantra/ovantra.h>\n#include \"framework/core/gdi.h\"\n"
          "#include \"../list/list.h\"\n");
    Write(root / "tools/list/list.h", "");
    // Neither a .h nor a .cpp, so it gets no entry in the tree.
    Write(root / "tools/list/notes.txt", "#include \"core/raster/raster.h\"\n");

    const ExportedNames names = ReadExportedNames(root, {"core", "demo", "tools"});
    EXPECT_EQ(names, (ExportedNames{{"raster", "core/raster"},
                                    {"framework/core", "demo/framework/core"}}));
    // The demo folder is left out, and the folder "missing" doesn't exist, which is skipped
    // without an error. demo/framework/core/gdi.h still resolves below, because Resolve looks on
    // disk and not in the tree.
    const SourceTree tree = ReadSourceTree(root, {"core", "tools", "missing"}, names);

    // Three files of core/raster, ovantra.h, two under tools/cli, and list.h.
    ASSERT_EQ(tree.size(), 7u);
    const SourceFile& raster = tree.at("core/raster/raster.cpp");
    EXPECT_EQ(raster.includes,
              (std::set<std::string>{"core/raster/local.h", "core/raster/raster.h"}));
    EXPECT_EQ(raster.external, std::set<std::string>{"vector"});
    EXPECT_EQ(raster.missing, std::set<std::string>{"gone.h"});

    // A quoted name beside the file wins over an exported one; <name> is never looked for there.
    const SourceFile& cli = tree.at("tools/cli/cli.cpp");
    EXPECT_EQ(cli.includes,
              (std::set<std::string>{"tools/cli/raster/raster.h", "core/raster/raster.h",
                                     "core/library/include/ovantra/ovantra.h",
                                     "demo/framework/core/gdi.h", "tools/list/list.h"}));
    EXPECT_TRUE(cli.missing.empty());
    // The prefix ovantra/ matches, but no version.h was written, so the name ends up in external.
    EXPECT_EQ(tree.at("core/library/include/ovantra/ovantra.h").external,
              std::set<std::string>{"ovantra/version.h"});
}

} // namespace
