/*
 * Chooses a decoder by a file's first bytes, not its name. ReadImage takes up to 8 bytes from the
 * stream and does not put them back, so ReadBmp is given them as a span, while ReadPng carries on
 * after the full signature.
 */
#include "image_reader.h"

#include "format_readers.h"
#include "image_limits.h"
#include "input/input_reading.h"
#include "input/input_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>

ImageReadError::ImageReadError(const std::string& name, const std::string& reason)
    : InputError(InputLabel(name) + ": " + reason) {}

std::string SizeLimitReason(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height) +
           " pixels is beyond the limit (each side 1 ... " + std::to_string(MaxImageSide) +
           ", at most " + std::to_string(MaxImagePixels) + " pixels)";
}

AnyImage ReadImage(std::istream& in, const std::string& name) {
    std::uint8_t start[sizeof PngSignature];
    const std::size_t got =
        ReadInput(*in.rdbuf(), reinterpret_cast<char*>(start), sizeof start, name);
    if (got == sizeof start && std::equal(start, start + got, PngSignature))
        return ReadPng(in, name);
    // Files shorter than 8 bytes can get here, so the count is tested before start is looked at.
    if (got >= 2 && start[0] == 'B' && start[1] == 'M')
        return ReadBmp(in, std::span<const std::uint8_t>(start, got), name);
    if (got == 0) throw ImageReadError(name, "empty file");
    throw ImageReadError(name, "not a PNG or BMP image");
}

AnyImage ReadImageFile(const std::string& path) {
    std::error_code ignored;
    // Checked apart, since on POSIX systems opening a directory for reading can succeed. A failed
    // lookup counts as no directory and goes on to the open.
    if (std::filesystem::is_directory(path, ignored)) throw ImageReadError(path, "is a directory");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ImageReadError(path, std::string("cannot open: ") + std::strerror(errno));
    return ReadImage(file, path);
}
