// The render commands, run on parsed options. They report on out and err and return the exit
// code; file and floating-point failures leave them as exceptions (FileWriteError, EMathError).
#pragma once

#include "options.h"

#include <iosfwd>

inline constexpr const char* ProgramName = "ovantra-render";

enum ExitCode : int {
    ExitOk = 0,
    ExitFileError = 1, // the output file could not be written
    ExitRefused = 2,   // bad command line, or an ellipse that cannot be drawn as asked
    ExitFpuFault = 3,  // the rasterizer met a floating-point fault
};

int RunPresses(const PressesOptions& options, std::ostream& out, std::ostream& err);
int RunEllipse(const EllipseOptions& options, std::ostream& out, std::ostream& err);
