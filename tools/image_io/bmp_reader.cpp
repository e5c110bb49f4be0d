/*
 * Decodes an uncompressed 8-bit BMP from a forward-only stream into a palette and pixel rows, top
 * row first. ReadBmp joins the bytes its caller already took with the rest of the 54 header bytes,
 * refuses what it cannot decode, then moves through palette, gap and rows in file order. Input
 * counts the bytes taken, those of start included, so that header offsets can be turned into
 * skips; nothing seeks back, and input that ends early throws ImageReadError.
 */
#include "format_readers.h"
#include "image_limits.h"
#include "image_reader.h"
#include "input/input_reading.h"

#include <algorithm>
#include <array>
#include <istream>
#include <string>

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::uint32_t NoCompression = 0; // BI_RGB

class Input {
public:
    Input(std::istream& in, const std::string& name, std::size_t consumed)
        : in_(in), name_(name), consumed_(consumed) {}

    void Read(std::uint8_t* data, std::size_t n) {
        if (ReadInput(*in_.rdbuf(), reinterpret_cast<char*>(data), n, name_) != n)
            throw ImageReadError(name_, "truncated BMP");
        consumed_ += n;
    }
    // Moves forward by reading and dropping blocks of up to 4096 bytes, so the stream need not be
    // seekable; an offset already passed does nothing.
    void SkipTo(std::uint64_t offset) {
        std::array<std::uint8_t, 4096> sink;
        while (consumed_ < offset)
            Read(sink.data(), std::min<std::uint64_t>(sink.size(), offset - consumed_));
    }
    std::uint64_t Consumed() const { return consumed_; }

private:
    std::istream& in_;
    const std::string& name_;
    std::uint64_t consumed_;
};

std::uint32_t U32(const std::uint8_t* p) {
    // Each byte is widened before its shift, as a byte of 0x80 or more moved up by 24 would not
    // fit an int. Bytes 36 04 00 00 give 0x36 + 0x400 = 1078.
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The info headers that begin with the 40-byte layout: BITMAPINFOHEADER and its successors.
bool KnownInfoHeader(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

} // namespace

PalettedImage ReadBmp(std::istream& in, std::span<const std::uint8_t> start,
                      const std::string& name) {
    std::array<std::uint8_t, FileHeaderSize + InfoHeaderSize> header{};
    // start may hold at most 54 bytes, or the copy would run past header and the length left to
    // read would wrap.
    std::copy(start.begin(), start.end(), header.begin());
    Input input(in, name, start.size());
    input.Read(header.data() + start.size(), header.size() - start.size());

    const std::uint32_t dataOffset = U32(&header[10]);
    const std::uint32_t infoSize = U32(&header[14]);
    const auto width = static_cast<std::int32_t>(U32(&header[18]));
    const auto rawHeight = static_cast<std::int32_t>(U32(&header[22]));
    const std::uint16_t planes = U16(&header[26]);
    const std::uint16_t bitsPerPixel = U16(&header[28]);
    const std::uint32_t compression = U32(&header[30]);
    const std::uint32_t coloursUsed = U32(&header[46]);

    // Judged first, because the offsets above only hold for headers that begin with the 40-byte
    // layout.
    if (!KnownInfoHeader(infoSize))
        throw ImageReadError(name, "BMP with a " + std::to_string(infoSize) +
                                       "-byte info header; only 8-bit BMP can be read");
    if (bitsPerPixel != 8)
        throw ImageReadError(name,
                             std::to_string(bitsPerPixel) + "-bit BMP; only 8-bit BMP can be read");
    if (compression != NoCompression)
        throw ImageReadError(name, "compressed BMP; only uncompressed 8-bit BMP can be read");
    if (planes != 1)
        throw ImageReadError(name, "corrupt BMP: " + std::to_string(planes) + " planes");
    if (coloursUsed > 256)
        throw ImageReadError(name, "corrupt BMP: " + std::to_string(coloursUsed) +
                                       " palette entries for 8 bits per pixel");
    // A negative height marks rows stored top-down.
    const bool topDown = rawHeight < 0;
    // Widened before negating: -2147483648 has no positive 32-bit counterpart; in 64 bits it
    // becomes 2147483648, which the size check refuses.
    const std::int64_t height = topDown ? -std::int64_t{rawHeight} : rawHeight;
    if (!ImageSizeAllowed(width, height))
        throw ImageReadError(name, SizeLimitReason(width, height));

    const std::uint32_t entries = coloursUsed == 0 ? 256 : coloursUsed;
    const std::uint64_t paletteAt = FileHeaderSize + std::uint64_t{infoSize};
    // With a 40-byte header and 256 entries the palette ends at 14 + 40 + 1024 = 1078, the
    // smallest offset accepted. This also keeps the later SkipTo(dataOffset) from starting beyond
    // its target.
    if (paletteAt + 4 * std::uint64_t{entries} > dataOffset)
        throw ImageReadError(name, "corrupt BMP: the pixel data overlaps the header");

    PalettedImage image;
    image.width = width;
    image.height = static_cast<std::int32_t>(height);
    input.SkipTo(paletteAt);
    std::array<std::uint8_t, 1024> table{};
    input.Read(table.data(), 4 * std::size_t{entries});
    for (std::size_t i = 0; i < entries; ++i) { // stored blue, green, red, reserved
        image.palette[4 * i] = table[4 * i + 2];
        image.palette[4 * i + 1] = table[4 * i + 1];
        image.palette[4 * i + 2] = table[4 * i];
    }

    input.SkipTo(dataOffset);
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t total = w * static_cast<std::size_t>(height);
    std::array<std::uint8_t, 3> padding;
    for (std::int64_t y = 0; y < height; ++y) {
        input.Read(AppendRow(image.pixels, w, total), w);
        // Rows fill multiples of 4 bytes: w = 5 reads 3 more, w = 8 reads none.
        input.Read(padding.data(), (4 - w % 4) % 4);
    }
    if (!topDown) { // the file's first row is the bottom one
        // With height 3, rows 0 and 2 change places and row 1 stays. The size check guarantees
        // height >= 1, so bottom cannot wrap.
        for (std::size_t top = 0, bottom = static_cast<std::size_t>(height) - 1; top < bottom;
             ++top, --bottom)
            std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(top * w),
                             image.pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * w),
                             image.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * w));
    }
    return image;
}
