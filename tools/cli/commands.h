// What every command shares: the program's name in messages and the exit codes.
#pragma once

#include "cli.h"
#include "options.h"

inline constexpr const char* ProgramName = "ovantra-render";

enum ExitCode : int {
    ExitOk = 0,
    ExitFileError = 1, // an output could not be written, or memory ran out
    ExitRefused = 2,   // bad command line or input file, or an ellipse that cannot be drawn
    ExitFpuFault = 3,  // the rasterizer met a floating-point fault
};

int RunDraw(const DrawOptions& options, const RenderStreams& streams);
