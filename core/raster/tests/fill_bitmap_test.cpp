/*
 * Checks that FillBmp and ClearBmp treat a bitmap as one block of width times height bytes,
 * written in whole four-byte words with the colour's low byte.
 */
#include "raster/raster.h"
#include "raster/row_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(FillBitmap, ClearAndFillCoverTheWholeBlock) {
    RowBitmap bitmap(400, 400);
    FillBmp(bitmap.Rows(), 400, 400, 0x134);
    EXPECT_TRUE(std::all_of(bitmap.Pixels().begin(), bitmap.Pixels().end(),
                            [](std::uint8_t v) { return v == 0x34; }));
    ClearBmp(bitmap.Rows(), 400, 400);
    EXPECT_TRUE(std::all_of(bitmap.Pixels().begin(), bitmap.Pixels().end(),
                            [](std::uint8_t v) { return v == 0; }));
}

TEST(FillBitmap, WritesWholeWordsOnly) {
    // 10 pixels make two words; the last two bytes keep their value.
    RowBitmap bitmap(12, 1);
    FillBmp(bitmap.Rows(), 12, 1, 0xFF);
    // 5 * 2 = 10 bytes, and 10 / 4 leaves two whole words, so bytes 8 and 9 stay 0xFF.
    ClearBmp(bitmap.Rows(), 5, 2);
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bitmap.Pixels(), expected);
}

TEST(FillBitmap, EmptyOrNegativeSizesWriteNothing) {
    RowBitmap bitmap(8, 2);
    // In the last pair the product is +16, the bitmap's full size, so testing only the product's
    // sign would let it through.
    for (auto [w, h] : {std::pair{0, 2}, {8, 0}, {-8, 2}, {8, -2}, {-8, -2}}) {
        FillBmp(bitmap.Rows(), w, h, 0x77);
        EXPECT_TRUE(std::all_of(bitmap.Pixels().begin(), bitmap.Pixels().end(),
                                [](std::uint8_t v) { return v == 0; }));
    }
}

} // namespace
