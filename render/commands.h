// The render commands, run on parsed options. They report on the streams and return the exit
// code; failures leave them as exceptions (UsageError, InputError, FileWriteError, EMathError),
// which RunRender turns into a message and an exit code.
#pragma once

#include "cli.h"
#include "options.h"

#include <iosfwd>

inline constexpr const char* ProgramName = "ovantra-render";

enum ExitCode : int {
    ExitOk = 0,
    ExitFileError = 1, // an output could not be written, or memory ran out
    ExitRefused = 2,   // bad command line or input file, or an ellipse that cannot be drawn
    ExitFpuFault = 3,  // the rasterizer met a floating-point fault
};

int RunPresses(const PressesOptions& options, std::ostream& out, std::ostream& err);
int RunEllipse(const EllipseOptions& options, std::ostream& out, std::ostream& err);
int RunDraw(const DrawOptions& options, const RenderStreams& streams);
