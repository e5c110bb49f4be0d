/*
 * Loads a palette by reading up to one byte past its fixed length and accepting only an exact
 * count.
 */
#include "palette_file.h"

#include "input/input_error.h"
#include "input/input_reading.h"
#include "input/input_text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

Palette ReadPaletteFile(const std::string& path) {
    const std::string name = InputLabel(path);
    std::error_code ignored;
    // Tested before opening, since on Linux a directory can open for reading and fail only at the
    // read. With the error code overload a missing path yields false instead of throwing, and so
    // reaches the open error below.
    if (std::filesystem::is_directory(path, ignored))
        throw InputError(name + ": is a directory, not a palette file");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw InputError(name + ": cannot open: " + std::strerror(errno));
    constexpr std::streamsize Size = std::tuple_size_v<Palette>;
    // One byte more than a palette tells a longer file from an exact one, also on a pipe.
    char probe[Size + 1];
    const auto got =
        static_cast<std::streamsize>(ReadInput(*file.rdbuf(), probe, sizeof probe, path));
    // A 768-byte file gives 768; a 5000-byte one stops at 1025, so its real size is unknown.
    if (got != Size) {
        const std::string size =
            got > Size ? "more than 1024 bytes" : std::to_string(got) + " bytes";
        throw InputError(name + ": " + size + "; a palette file has exactly 1024 bytes");
    }
    Palette palette;
    std::memcpy(palette.data(), probe, palette.size());
    return palette;
}
