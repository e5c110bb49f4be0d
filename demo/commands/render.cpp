/*
 * Joins the commands to the command line: it sets the floating-point environment, then hands the
 * arguments, the streams and a table of commands to RunCommandLine. A table entry holds a name, a
 * usage text, a help text and a function. The functions defined here first parse their arguments
 * into options, then run the command inside a wrapper that turns a floating-point fault into a
 * message and an exit code.
 */
#include "demo_commands.h"

#include "cli/commands.h"

#include "fpu/exceptions.h"
#include "fpu/fpu.h"

#include <array>
#include <ostream>
#include <sstream>
#include <string_view>

namespace {

constexpr std::string_view PressesUsage = R"(  ovantra-render presses N --out IMAGE [--stats] [--digest]
)";

// The limits quoted in the help texts are only text; the parsers check the real ones, so a changed
// limit has to be changed in both places.
constexpr std::string_view PressesHelp =
    R"(presses: sets up the demo's palette from the fixed-seed generator, runs N presses of the
demo's Test button on its 400 x 400 bitmap and writes the bitmap as it stands after the last
press, with that palette.
  N               number of presses, 1 ... 100000
  --out IMAGE     the image to write (required)
  --stats         after each press print "press K: pixels=P colours=C": pixels not 0 and
                  distinct palette indices other than 0
  --digest        after the last press print "digest=D": a 64-bit FNV-1a hash, in hex, of
                  every press's bitmap in turn, to compare the pixels of two builds
)";

constexpr std::string_view EllipseUsage =
    R"(  ovantra-render ellipse --a A --b B --angle RADIANS [--mode set|xor|edges|fill]
                 [--colour C] [--size W H] [--centre X Y] [--out IMAGE] [--edges]
)";

constexpr std::string_view EllipseHelp =
    R"(ellipse: draws one ellipse into a zeroed bitmap and prints "result=R h=H pixels=P": the
rasterizer's result, the ellipse's half-height and the pixels not 0.
  --a A, --b B    semi-axes, 0 ... 16384; b must not exceed a
  --angle RADIANS rotation of the major axis, counter-clockwise, -1000 ... 1000
  --mode M        set (default), xor, edges or fill
  --colour C      palette index, 0 ... 255 (default 255)
  --size W H      bitmap size, 1 ... 16384 each; the width is rounded up to a multiple of 8,
                  the height to an even number (default: just large enough for the ellipse)
  --centre X Y    centre pixel, 0 ... 16383 each, y counted upward from the bottom row
                  (default: the middle of the bitmap)
  --out IMAGE     write the bitmap with a grey-ramp palette
  --edges         also print the edge table, "edges: e0 e1 ... e2h" (-9999: no edge)
  An ellipse that would reach outside the bitmap is refused and nothing is drawn.
)";

// The raw routine's faults are the demo's own: the library's commands never meet one.
template <class Run> int ReportingFaults(const RenderStreams& io, Run run) {
    // Only EMathError is handled here. Options are parsed before this wrapper is entered, so a
    // UsageError or HelpRequested goes straight up to the caller.
    try {
        return run();
    } catch (const EMathError& e) {
        // The environment is set again before anything else runs, so that the fault leaves no
        // trace in the message below or in a later command of the same process.
        SetFpuEnvironment();
        io.err << ProgramName << ": " << e.what() << '\n';
        return ExitFpuFault;
    }
}

int Presses(std::span<const std::string> args, const RenderStreams& io) {
    const PressesOptions options = ParsePressesOptions(args);
    return ReportingFaults(io, [&] { return RunPresses(options, io.out, io.err); });
}

int Ellipse(std::span<const std::string> args, const RenderStreams& io) {
    const EllipseOptions options = ParseEllipseOptions(args);
    return ReportingFaults(io, [&] { return RunEllipse(options, io.out, io.err); });
}

constexpr Command PressesCommand{"presses", PressesUsage, PressesHelp, &Presses};
constexpr Command EllipseCommand{"ellipse", EllipseUsage, EllipseHelp, &Ellipse};

} // namespace

int RunRender(std::span<const std::string> args, const RenderStreams& streams) {
    SetFpuEnvironment();
    // The tests expect the unknown-command message to name the commands in this order: presses,
    // ellipse or draw.
    const std::array commands{PressesCommand, EllipseCommand, DrawCommand};
    return RunCommandLine(args, streams, commands);
}

int RunRender(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    // For callers without a real standard input, such as the tests: it reads as empty, its size is
    // unknown and the terminal flag is false.
    std::istringstream nothing;
    return RunRender(args, RenderStreams{nothing, out, err, false, std::nullopt});
}
