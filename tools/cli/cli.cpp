#include "cli.h"

#include "args.h"
#include "commands.h"
#include "image_io/file_output.h"
#include "input/input_error.h"

#include <ovantra/ovantra.h>

#include <locale>
#include <new>
#include <ostream>
#include <sstream>
#include <string_view>

namespace {

// The part of --help after the commands' own.
constexpr std::string_view CommonHelp =
    R"(Images: IMAGE ending in .png (8-bit indexed PNG, or 16-bit greyscale for draw --depth 16)
or .bmp (8-bit BMP), in any case; "-" is standard output (PNG for draw, otherwise BMP). A
regular file is written beside itself and then renamed into place, keeping its permission
bits; a symbolic link is followed and its target replaced; a device or FIFO is written in
place; a directory is refused.
Numbers are read alike in every locale: '.' as decimal point, exponents allowed.

Exit codes:
  0  done
  1  an output or standard output could not be written, or memory ran out
  2  bad command line or input file (the message names it, and for a list the line), or the
     ellipse was refused (b > a, or outside the bitmap); nothing is written
  3  floating-point fault in the rasterizer (for instance b = 0; the message names it)
)";

// "a, b or c"
std::string Names(std::span<const Command> commands) {
    std::string names;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (i > 0) names += i + 1 == commands.size() ? " or " : ", ";
        names += commands[i].name;
    }
    return names;
}

void PrintHelp(std::ostream& out, std::span<const Command> commands) {
    out << "Usage:\n";
    for (const Command& c : commands) out << c.usage;
    out << "  " << ProgramName << " --help | --version\n";
    for (const Command& c : commands) out << '\n' << c.help;
    out << '\n' << CommonHelp;
}

int Dispatch(std::span<const std::string> args, const RenderStreams& io,
             std::span<const Command> commands) {
    if (args.empty()) throw UsageError("missing command (" + Names(commands) + ")");
    const std::string_view name = args.front();
    if (IsHelpOption(name)) throw HelpRequested();
    if (name == "--version") {
        io.out << ProgramName << ' ' << ovantra::Version() << '\n';
        return ExitOk;
    }
    for (const Command& c : commands)
        if (c.name == name) return c.run(args.subspan(1), io);
    throw UsageError(std::string(name) + ": unknown command (" + Names(commands) + ")");
}

int Run(std::span<const std::string> args, const RenderStreams& io,
        std::span<const Command> commands) {
    std::ostream& err = io.err;
    try {
        return Dispatch(args, io, commands);
    } catch (const HelpRequested&) {
        PrintHelp(io.out, commands);
        return ExitOk;
    } catch (const UsageError& e) {
        err << ProgramName << ": " << e.what() << " (see " << ProgramName << " --help)\n";
        return ExitRefused;
    } catch (const InputError& e) {
        err << ProgramName << ": " << e.what() << '\n';
        return ExitRefused;
    } catch (const FileWriteError& e) {
        err << ProgramName << ": " << e.what() << '\n';
        return ExitFileError;
    } catch (const std::bad_alloc&) {
        err << ProgramName << ": out of memory\n";
        return ExitFileError;
    } catch (const std::exception& e) {
        // Nothing else is expected (libpng failing to encode, say), but a message and exit 1
        // serve better than an abort.
        err << ProgramName << ": " << e.what() << '\n';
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

int RunCommandLine(std::span<const std::string> args, const RenderStreams& io,
                   std::span<const Command> commands) {
    const ClassicLocale outLocale(io.out), errLocale(io.err);
    const int code = Run(args, io, commands);
    // Whatever went to standard output must have arrived: a full disk or a closed pipe found
    // only by this last flush still fails the run.
    io.out.flush();
    if (!io.out && code == ExitOk) {
        io.err << ProgramName << ": cannot write to standard output\n";
        return ExitFileError;
    }
    return code;
}
