/*
 * Encodes a small BMP, decodes it with the test reader and compares header, pixels and colour
 * table with the input; further tests cover a mismatched block and the grey ramp.
 */
#include "image_io/bmp_writer.h"

#include "testing/files/bmp_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Width 5 needs 3 bytes of padding per row; the pixel values tell rows and columns apart.
TEST(EncodeBmp, HeaderPaletteAndPaddedBottomUpRows) {
    const std::int32_t w = 5, h = 3;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.push_back(static_cast<std::uint8_t>(16 * y + x));
    std::array<std::uint8_t, 1024> palette{};
    // Entry 0 becomes 1, 8, 15, 22, so swapped channels would show. The spare bytes here are never
    // 0, so the check for 0 below fails if the encoder copies them.
    for (int i = 0; i < 1024; ++i) palette[i] = static_cast<std::uint8_t>(i * 7 + 1);

    // No row order is given, so the block counts as BottomUp, the order in which the file stores
    // its rows.
    const std::vector<std::uint8_t> bytes = EncodeBmp({w, h, pixels}, palette);
    const ReadBmp r = DecodeBmp(bytes);

    EXPECT_EQ(r.fileSize, bytes.size());
    EXPECT_EQ(r.dataOffset, 14u + 40u + 1024u);
    EXPECT_EQ(r.headerSize, 40u);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h); // positive: bottom-up
    EXPECT_EQ(r.planes, 1);
    EXPECT_EQ(r.bitsPerPixel, 8);
    EXPECT_EQ(r.compression, 0u);
    // Each row of 5 bytes is padded to a multiple of 4, so 8 bytes x 3 rows = 24.
    EXPECT_EQ(r.imageSize, 8u * h);
    EXPECT_EQ(r.coloursUsed, 256u);
    EXPECT_EQ(bytes.size(), r.dataOffset + r.imageSize);
    EXPECT_EQ(r.pixels, pixels);
    for (int y = 0; y < h; ++y)
        for (int pad = w; pad < 8; ++pad) EXPECT_EQ(bytes[r.dataOffset + 8 * y + pad], 0);

    ASSERT_EQ(r.colourTable.size(), 1024u);
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.colourTable[4 * i + 0], palette[4 * i + 2]); // blue
        EXPECT_EQ(r.colourTable[4 * i + 1], palette[4 * i + 1]); // green
        EXPECT_EQ(r.colourTable[4 * i + 2], palette[4 * i + 0]); // red
        EXPECT_EQ(r.colourTable[4 * i + 3], 0);
    }
}

TEST(EncodeBmp, RefusesAPixelBlockOfTheWrongSize) {
    // One pixel short of 4 x 4 = 16, with a positive size, so only the block length can be
    // refused.
    const std::vector<std::uint8_t> pixels(15);
    const auto palette = GreyPalette();
    EXPECT_THROW(EncodeBmp({4, 4, pixels}, palette), std::invalid_argument);
}

TEST(GreyPalette, RampWithZeroSpare) {
    const auto p = GreyPalette();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(p[4 * i], i);
        EXPECT_EQ(p[4 * i + 1], i);
        EXPECT_EQ(p[4 * i + 2], i);
        EXPECT_EQ(p[4 * i + 3], 0);
    }
}

} // namespace
