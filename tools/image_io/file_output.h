// Writing an output: standard output for "-", otherwise a file, so that a regular file is
// either complete or as it was, and nothing but the named file's contents ever changes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The name that means standard output.
inline constexpr const char* StandardOutputName = "-";

// Writes bytes to path. The kernel resolves the name (links, /dev/stdout, /dev/fd/N), and what
// it leads to decides:
// - "-": to standardOutput, flushed; a stream left failed is an error.
// - a regular file: replaced as by WriteFileReplacing. When path is a symbolic link (or a
//   descriptor link such as /dev/fd/N), the file it leads to is replaced and the link stays.
// - a name that does not exist yet: created as by WriteFileReplacing.
// - a symbolic link to a name that does not exist: the kernel creates that file through the
//   link (so its rules for links in shared folders hold), and it is then written as a new file;
//   on failure the name is free again.
// - a directory: an error; nothing is written.
// - anything else (a pipe, a FIFO, a device): opened where it is, without creating or
//   truncating it, and written; standardOutput is flushed first, so that text printed before
//   comes first when both are the same pipe. Opening a FIFO waits for a reader.
// The temporary file is removed if a signal ends the run, once main has called
// RemoveTemporaryFilesOnSignals (signal_cleanup.h).
// Every failure, the final flush and close included, throws FileWriteError naming path.
void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes,
                 std::ostream& standardOutput);

// WriteOutput piece by piece, for an output made while it is written: the constructor looks at
// path and opens what WriteOutput would write (a regular file's temporary file beside it, a
// device or pipe where it is), Write adds bytes, Commit ends the output (a regular file's
// temporary file flushed and renamed to its name, standard output flushed). Destroyed without a
// Commit that returned, a regular file's temporary file is removed and path left as it was; a
// pipe or device keeps what it got. Every failure throws FileWriteError naming path, as
// WriteOutput does; after one, only the destructor may be called. One thread at a time.
class OutputFile {
public:
    OutputFile(const std::string& path, std::ostream& standardOutput);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::span<const std::uint8_t> bytes);
    void Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes bytes to a temporary file in path's directory and renames it to path. An existing
// file's permission bits (and, where allowed, its owner and group) carry over to the new one;
// a new file gets 0666 less the umask. The temporary file is named after path, cut short where
// needed so that its name fits the folder's limit. On any failure the temporary file is
// removed, path is left as it was, and FileWriteError says what went wrong. path itself is
// replaced: a symbolic link named by path becomes a file (WriteOutput follows links).
void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);

// For tests only: called, when set, once all bytes are in a temporary file and before it is
// renamed, with that file's name. nullptr, the default, calls nothing. Not thread-safe.
using ReplaceHook = void (*)(const char* temporaryPath);
void SetReplaceHookForTesting(ReplaceHook hook);
