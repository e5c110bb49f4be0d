// Writing an output: standard output for "-", otherwise a file, so that a regular file is
// either complete or as it was, and nothing but the named file's contents ever changes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string>

class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The name that means standard output.
inline constexpr const char* StandardOutputName = "-";

// Writes bytes to path:
// - "-": to standardOutput, flushed; a stream left failed is an error.
// - a symbolic link is followed (also through several links): its final target is written as
//   below, and the links stay.
// - a regular file, or a name that does not exist yet: WriteFileReplacing.
// - a directory: an error; nothing is written.
// - anything else (a device, a FIFO): opened and written in place, neither replaced nor
//   truncated.
// Every failure, the final flush and close included, throws FileWriteError naming path.
void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes,
                 std::ostream& standardOutput);

// Writes bytes to a temporary file in path's directory and renames it to path. An existing
// file's permission bits (and, where allowed, its owner and group) carry over to the new one;
// a new file gets 0666 less the umask. On any failure the temporary file is removed, path is
// left as it was, and FileWriteError says what went wrong.
void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);
