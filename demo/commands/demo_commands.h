// ovantra-render: the command line's frame with the demo's commands beside the draw command.
// presses and ellipse show the demo's press and the raw routine, so they live with the demo.
#pragma once

#include "demo_options.h"

#include "cli/cli.h"

#include <iosfwd>
#include <span>
#include <string>

int RunPresses(const PressesOptions& options, std::ostream& out, std::ostream& err);
int RunEllipse(const EllipseOptions& options, std::ostream& out, std::ostream& err);

// Every command of ovantra-render: presses, ellipse and draw. A floating-point fault of the
// raster is exit 3 (ExitFpuFault), with its message.
int RunRender(std::span<const std::string> args, const RenderStreams& streams);

// With empty standard input, and standard error not a terminal.
int RunRender(std::span<const std::string> args, std::ostream& out, std::ostream& err);
