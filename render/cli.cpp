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

constexpr std::string_view HelpText = R"(Usage:
  ovantra-render presses N --out FILE.bmp [--stats]
  ovantra-render ellipse --a A --b B --angle RADIANS [--mode set|xor|edges|fill]
                 [--colour C] [--size W H] [--centre X Y] [--out FILE.bmp] [--edges]
  ovantra-render --help | --version

presses: sets up the demo's palette from the fixed-seed generator, runs N presses of the
demo's Test button on its 400 x 400 bitmap and writes the bitmap as it stands after the last
press, as an 8-bit BMP with that palette.
  N               number of presses, 1 ... 100000
  --out FILE      the BMP file to write (required)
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
  --out FILE      write the bitmap as an 8-bit BMP with a grey-ramp palette
  --edges         also print the edge table, "edges: e0 e1 ... e2h" (-9999: no edge)
  An ellipse that would reach outside the bitmap is refused and nothing is drawn.

Numbers are read alike in every locale: '.' as decimal point, exponents allowed.
An output file is replaced only once it has been written completely.

Exit codes:
  0  done (also when the trace of a very thin ellipse lost its tip: result=2, with a warning)
  1  the output file could not be written, or memory ran out
  2  bad command line, or the ellipse was refused (b > a, or outside the bitmap)
  3  floating-point fault in the rasterizer (for instance b = 0)
)";

int Dispatch(std::span<const std::string> args, const RenderStreams& io) {
    if (args.empty()) throw UsageError("missing command (presses or ellipse)");
    const std::string_view command = args.front();
    if (IsHelpOption(command)) throw HelpRequested();
    if (command == "--version") {
        io.out << ProgramName << ' ' << OVANTRA_VERSION << '\n';
        return ExitOk;
    }
    const auto rest = args.subspan(1);
    if (command == "presses") return RunPresses(ParsePressesOptions(rest), io.out, io.err);
    if (command == "ellipse") return RunEllipse(ParseEllipseOptions(rest), io.out, io.err);
    throw UsageError(std::string(command) + ": unknown command (presses or ellipse)");
}

int Run(std::span<const std::string> args, const RenderStreams& io) {
    std::ostream& err = io.err;
    try {
        return Dispatch(args, io);
    } catch (const HelpRequested&) {
        io.out << HelpText;
        return ExitOk;
    } catch (const UsageError& e) {
        err << ProgramName << ": " << e.what() << " (see " << ProgramName << " --help)\n";
        return ExitRefused;
    } catch (const InputError& e) {
        err << ProgramName << ": " << e.what() << '\n';
        return ExitRefused;
    } catch (const EMathError& e) {
        SetFpuEnvironment();
        err << ProgramName << ": " << e.what() << '\n';
        return ExitFpuFault;
    } catch (const FileWriteError& e) {
        err << ProgramName << ": " << e.what() << '\n';
        return ExitFileError;
    } catch (const std::bad_alloc&) {
        err << ProgramName << ": out of memory\n";
        return ExitFileError;
    }
}

// Output is read by scripts: numbers are written without digit grouping whatever locale the
// caller's streams carry, and the streams get their own locale back afterwards.
class ClassicLocale {
public:
    explicit ClassicLocale(std::ostream& s) : stream_(s), saved_(s.imbue(std::locale::classic())) {}
    ClassicLocale(const ClassicLocale&) = delete;
    ClassicLocale& operator=(const ClassicLocale&) = delete;
    ~ClassicLocale() { stream_.imbue(saved_); }

private:
    std::ostream& stream_;
    std::locale saved_;
};

} // namespace

int RunRender(std::span<const std::string> args, const RenderStreams& io) {
    const ClassicLocale outLocale(io.out), errLocale(io.err);
    SetFpuEnvironment();
    const int code = Run(args, io);
    // Whatever went to standard output must have arrived: a full disk or a closed pipe found
    // only by this last flush still fails the run.
    io.out.flush();
    if (!io.out && code == ExitOk) {
        io.err << ProgramName << ": cannot write to standard output\n";
        return ExitFileError;
    }
    return code;
}

int RunRender(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    std::istringstream nothing;
    return RunRender(args, RenderStreams{nothing, out, err, false, std::nullopt});
}
