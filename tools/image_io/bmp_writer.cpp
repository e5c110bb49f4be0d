/*
 * Builds a complete 8-bit BMP in memory: two headers, a 256-entry colour table, then the rows.
 * EncodeBmp works out the padded row length and checks the total size before it allocates.
 * LittleEndianWriter appends headers and colours to the same vector that the rows are then added
 * to directly, so statement order is file order.
 */
#include "bmp_writer.h"

#include <cstddef>
#include <stdexcept>

namespace {

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t ColourCount = 256;
constexpr std::uint32_t PixelDataOffset = FileHeaderSize + InfoHeaderSize + ColourCount * 4;
constexpr std::int32_t PixelsPerMetre = 2835; // 72 dots per inch

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) {
        // Lowest byte first, whatever the machine's own order: 8 becomes 08 00.
        for (int i = 0; i < 2; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }

private:
    std::vector<std::uint8_t>& bytes_;
};

} // namespace

std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image, PaletteBytes palette) {
    // Has to precede the casts, which would turn a negative side into a huge number.
    image.CheckBlock();
    const std::size_t width = static_cast<std::size_t>(image.width);
    const std::size_t height = static_cast<std::size_t>(image.height);
    // Rounds up to a multiple of 4: width 5 gives 8 & ~3 = 8, width 8 gives 11 & ~3 = 8.
    const std::size_t stride = (width + 3) & ~std::size_t{3};
    const std::size_t imageSize = stride * height;
    // The sum must fit the 32-bit file size field; subtracting from the constant keeps the test
    // itself from overflowing.
    if (imageSize > 0xFFFFFFFFu - PixelDataOffset)
        throw std::invalid_argument("image too large for a BMP file");

    std::vector<std::uint8_t> bytes;
    bytes.reserve(PixelDataOffset + imageSize);
    LittleEndianWriter w(bytes);

    // BITMAPFILEHEADER
    w.U8('B');
    w.U8('M');
    w.U32(static_cast<std::uint32_t>(PixelDataOffset + imageSize));
    w.U16(0);
    w.U16(0);
    w.U32(PixelDataOffset);

    // BITMAPINFOHEADER; a positive height means bottom-up rows.
    w.U32(InfoHeaderSize);
    w.I32(image.width);
    w.I32(image.height);
    w.U16(1); // planes
    w.U16(8); // bits per pixel
    w.U32(0); // BI_RGB, uncompressed
    w.U32(static_cast<std::uint32_t>(imageSize));
    w.I32(PixelsPerMetre);
    w.I32(PixelsPerMetre);
    w.U32(ColourCount);
    w.U32(0); // all colours important

    // The file's colour table is blue, green, red, reserved.
    for (std::size_t i = 0; i < ColourCount; ++i) {
        w.U8(palette[4 * i + 2]);
        w.U8(palette[4 * i + 1]);
        w.U8(palette[4 * i]);
        w.U8(0);
    }

    // The file's rows run bottom-up.
    for (std::int32_t y = image.height - 1; y >= 0; --y) {
        const auto row = image.RowFromTop(y);
        bytes.insert(bytes.end(), row.begin(), row.end());
        bytes.resize(bytes.size() + (stride - width), 0);
    }
    return bytes;
}
