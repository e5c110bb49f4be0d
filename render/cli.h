// The ovantra-render command line, callable in-process: args are the arguments after the
// program name. Returns the exit code (see ExitCode in commands.h).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

// What a run reads and writes besides its files.
struct RenderStreams {
    std::istream& in;  // standard input: "--ellipses -"
    std::ostream& out; // standard output: reports, and images for "--out -"
    std::ostream& err; // messages, and the progress line
    // Progress is shown only on a terminal.
    bool errIsTerminal = false;
    // The size of standard input when it is a regular file, for the progress percentage.
    std::optional<std::uint64_t> inSize;
};

int RunRender(std::span<const std::string> args, const RenderStreams& streams);

// With empty standard input, and standard error not a terminal.
int RunRender(std::span<const std::string> args, std::ostream& out, std::ostream& err);
