// Writing an output file so that it is either complete or not there at all.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes bytes to a temporary file in path's directory and renames it to path, replacing an
// existing file. On any failure the temporary file is removed, path is left as it was, and
// FileWriteError says what went wrong.
void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);
