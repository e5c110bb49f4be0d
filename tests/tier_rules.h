// The rules that keep the tiers apart. Each returns what breaks it, one line per fault naming
// the files, and nothing when it holds. Tests and the files outside the tiers (bench/, fuzz/,
// testing/, tests/, examples/) may include across the tiers, except where a rule says so.
#pragma once

#include "source_tree.h"

#include <string>
#include <vector>

namespace tree_check {

using Faults = std::vector<std::string>;

// Source files of core/, tools/ or demo/ that are neither tests nor in a known folder.
Faults FilesInNoFolder(const SourceTree& tree);

// Quoted names that resolve to no file, other than those the build generates (*.moc).
Faults UnresolvedIncludes(const SourceTree& tree);

// Includes from a tier's file into a higher tier (core -> tools or demo, tools -> demo), or
// into a test or a file outside the tiers.
Faults ArrowsAgainstTheTiers(const SourceTree& tree);

// Folders that reach themselves through their files' includes.
Faults FolderCycles(const SourceTree& tree);

// Units of the framework (a header and its source, the path without the extension) that reach
// themselves. The framework's units are kept in one order; elsewhere a header of declarations
// may serve both a dispatcher and what it dispatches to (tools/cli/commands.h).
Faults UnitCycles(const SourceTree& tree);

// Raster or fpu headers included by a file outside core/ and demo/ that is not a test: the
// tools and the examples draw through <ovantra/ovantra.h> alone.
Faults RasterIncludesOutsideCoreAndDemo(const SourceTree& tree);

// Headers of core/raster, core/fpu or core/library/src that a file outside core/ and demo/
// that is not a test reaches through any chain of includes.
Faults PrivateHeadersReachedFromTools(const SourceTree& tree);

// The framework's Qt-free half (demo/framework/core) including the Qt half or a Qt header.
Faults QtInTheQtFreeHalf(const SourceTree& tree);

} // namespace tree_check
