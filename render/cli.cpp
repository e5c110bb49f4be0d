/*
 * Runs one ovantra-render command and turns its outcome into an exit code. RunRender sets the
 * streams' locale and the floating-point environment, then calls Run, which hands the arguments to
 * Dispatch to pick the command. The matching parser reads the remaining arguments before the
 * command's function starts, so a bad option is reported before anything is drawn. Failures travel
 * up as exceptions, which Run turns into messages and codes, and RunRender finishes by checking
 * that standard output accepted what was written.
 */
#include "cli.h"

#include "args.h"
#include "commands.h"
#include "file_output.h"
#include "input_error.h"

#include "platform/core/exceptions.h"
#include "platform/core/fpu.h"

#include <locale>
#include <new>
#include <ostream>
#include <sstream>
#include <string_view>

namespace {

// The limits here are plain text, not built from the constants in options.h, so a change to
// MaxPresses, MaxBitmapSide, MaxSemiAxis or MaxAngle has to be repeated by hand. The same goes for
// the exit codes and enum ExitCode.
constexpr std::string_view HelpText = R"(Usage:
  ovantra-render presses N --out IMAGE [--stats]
  ovantra-render ellipse --a A --b B --angle RADIANS [--mode set|xor|edges|fill]
                 [--colour C] [--size W H] [--centre X Y] [--out IMAGE] [--edges]
  ovantra-render draw (--size W H | --onto IMAGE) --ellipses FILE --out IMAGE
                 [--palette FILE] [--background C] [--degrees] [--quiet]
  ovantra-render --help | --version

presses: sets up the demo's palette from the fixed-seed generator, runs N presses of the
demo's Test button on its 400 x 400 bitmap and writes the bitmap as it stands after the last
press, with that palette.
  N               number of presses, 1 ... 100000
  --out IMAGE     the image to write (required)
  --stats         after each press print "press K: pixels=P colours=C": pixels not 0 and
                  distinct palette indices other than 0

ellipse: draws one ellipse into a zeroed bitmap and prints "result=R h=H pixels=P": the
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

draw: draws a list of ellipses, clipped, onto a new image or a copy of an existing one.
  --size W H      a new image, each side 1 ... 32768, at most 268435456 pixels, of index
                  --background C (0 ... 255, default 0)
  --onto IMAGE    start from this image (8-bit indexed or greyscale PNG, or 8-bit BMP),
                  keeping its size and palette
  --ellipses FILE the list, "-" for standard input: CSV with a header line naming the
                  columns cx, cy, a, b, angle (required) and fill, outline, xor (palette
                  indices, optional; an empty cell is not drawn). Lines are drawn in order:
                  fill, then outline, then the XOR outline. x runs right from the left
                  column, y down from the top row; the centre is rounded to the nearest
                  pixel, ties to even; the angle turns counter-clockwise as seen, in
                  radians; a and b in either order. '#' lines and blank lines are skipped.
  --out IMAGE     the image to write, once every line has been drawn
  --palette FILE  1024 bytes: 256 entries of red, green, blue and a spare byte (default:
                  the image's own for --onto, else a grey ramp)
  --degrees       angles in degrees
  --quiet         no progress line (shown on a terminal when a run takes over a second)

Images: IMAGE ending in .png (8-bit indexed PNG) or .bmp (8-bit BMP), in any case; "-" is
standard output (PNG for draw, otherwise BMP). A regular file is written beside itself and
then renamed into place, keeping its permission bits; a symbolic link is followed and its
target replaced; a device or FIFO is written in place; a directory is refused.
Numbers are read alike in every locale: '.' as decimal point, exponents allowed.

Exit codes:
  0  done (also when the trace of a very thin ellipse lost its tip: result=2, with a warning)
  1  an output or standard output could not be written, or memory ran out
  2  bad command line or input file (the message names it, and for a list the line), or the
     ellipse was refused (b > a, or outside the bitmap); nothing is written
  3  floating-point fault in the rasterizer (for instance b = 0; the message names it)
)";

// Help is thrown rather than printed here, so that a request found by a parser deeper down ends in
// the same handler in Run.
int Dispatch(std::span<const std::string> args, const RenderStreams& io) {
    if (args.empty()) throw UsageError("missing command (presses, ellipse or draw)");
    const std::string_view command = args.front();
    if (IsHelpOption(command)) throw HelpRequested();
    // Arguments after --version are not looked at.
    if (command == "--version") {
        io.out << ProgramName << ' ' << OVANTRA_VERSION << '\n';
        return ExitOk;
    }
    // The list is not empty at this point, so the subspan is valid. With the command alone it is
    // empty, and the parser then reports what is required.
    const auto rest = args.subspan(1);
    if (command == "presses") return RunPresses(ParsePressesOptions(rest), io.out, io.err);
    if (command == "ellipse") return RunEllipse(ParseEllipseOptions(rest), io.out, io.err);
    if (command == "draw") return RunDraw(ParseDrawOptions(rest), io);
    throw UsageError(std::string(command) + ": unknown command (presses, ellipse or draw)");
}

// Holds the mapping from exception type to exit code. An exception of a type not listed passes
// through to RunRender's caller.
int Run(std::span<const std::string> args, const RenderStreams& io) {
    std::ostream& err = io.err;
    try {
        return Dispatch(args, io);
    } catch (const HelpRequested&) {
        // Help that was asked for is a normal result: it goes to standard output with code 0,
        // while the handlers below write to the error stream.
        io.out << HelpText;
        return ExitOk;
    } catch (const UsageError& e) {
        // The pointer to --help is added for usage errors alone; for a bad input file it would not
        // help.
        err << ProgramName << ": " << e.what() << " (see " << ProgramName << " --help)\n";
        return ExitRefused;
    } catch (const InputError& e) {
        err << ProgramName << ": " << e.what() << '\n';
        return ExitRefused;
    } catch (const EMathError& e) {
        // The fault broke off a calculation midway, so the environment is set up afresh before the
        // message is written and control returns to the caller.
        SetFpuEnvironment();
        err << ProgramName << ": " << e.what() << '\n';
        return ExitFpuFault;
    } catch (const FileWriteError& e) {
        err << ProgramName << ": " << e.what() << '\n';
        return ExitFileError;
    } catch (const std::bad_alloc&) {
        // Uses a fixed text, so the message itself needs no string to be built when memory is
        // short.
        err << ProgramName << ": out of memory\n";
        return ExitFileError;
    }
}

// Output is read by scripts: numbers are written without digit grouping whatever locale the
// caller's streams carry, and the streams get their own locale back afterwards.
class ClassicLocale {
public:
    // imbue returns the locale it replaces, so one call both switches the stream and yields the
    // value to restore.
    explicit ClassicLocale(std::ostream& s) : stream_(s), saved_(s.imbue(std::locale::classic())) {}
    ClassicLocale(const ClassicLocale&) = delete;
    ClassicLocale& operator=(const ClassicLocale&) = delete;
    ~ClassicLocale() { stream_.imbue(saved_); }

private:
    // Held by reference: the stream must outlive this object.
    std::ostream& stream_;
    std::locale saved_;
};

} // namespace

int RunRender(std::span<const std::string> args, const RenderStreams& io) {
    // The guards are undone in reverse order. If both streams are the same object, the second
    // saves the classic locale and puts that back first, then the first restores the caller's own.
    const ClassicLocale outLocale(io.out), errLocale(io.err);
    SetFpuEnvironment();
    const int code = Run(args, io);
    // Whatever went to standard output must have arrived: a full disk or a closed pipe found
    // only by this last flush still fails the run.
    io.out.flush();
    // An earlier failure keeps its own code: a refused command line still returns 2 even if the
    // flush fails as well, and only a run that would have returned 0 becomes 1.
    if (!io.out && code == ExitOk) {
        io.err << ProgramName << ": cannot write to standard output\n";
        return ExitFileError;
    }
    return code;
}

// The empty stream lives until the inner call returns, which is as long as the reference in
// RenderStreams is used. A list read from "-" meets end of input at once.
int RunRender(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    std::istringstream nothing;
    return RunRender(args, RenderStreams{nothing, out, err, false, std::nullopt});
}
