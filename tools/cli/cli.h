// The command line's frame, callable in-process: it picks the command named by the first
// argument, runs it and turns its failures into a message and an exit code (ExitCode in
// commands.h). The commands themselves are handed in, so that each tier adds its own.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What a run reads and writes besides its files.
struct RenderStreams {
    // Standard input: "--ellipses -". Its stream buffer must report a failing read by throwing
    // (input/input_reading.h); std::cin's does not, so the program hands over a DescriptorInput.
    std::istream& in;
    std::ostream& out; // standard output: reports, and images for "--out -"
    std::ostream& err; // messages, and the progress line
    // Progress is shown only on a terminal.
    bool errIsTerminal = false;
    // The size of standard input when it is a regular file, for the progress percentage.
    std::optional<std::uint64_t> inSize;
};

struct Command {
    std::string_view name;
    std::string_view usage; // its lines under "Usage:" in --help, each ending in a newline
    std::string_view help;  // its paragraph in --help, ending in a newline
    // The arguments after the command's name. Failures leave as exceptions: UsageError,
    // HelpRequested, InputError, FileWriteError, std::bad_alloc, or any std::exception (exit 1).
    int (*run)(std::span<const std::string> args, const RenderStreams& streams);
};

// args are the arguments after the program name. Standard output is flushed before the return,
// and a write error found then turns a success into ExitFileError.
int RunCommandLine(std::span<const std::string> args, const RenderStreams& streams,
                   std::span<const Command> commands);

// "draw": a list of ellipses onto an image, through the library.
extern const Command DrawCommand;
