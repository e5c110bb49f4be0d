/*
 * Checks how ResizeBmp rounds sizes, how it lays out the row table and what it refuses. Widths go
 * up to a multiple of 8 and heights to a multiple of 2, and table entry 0 points at the bottom
 * row. A refused call leaves the bitmap and its table as they were.
 */
#include "ximage/ximage3.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

struct SizeCase {
    int width, height;      // asked for
    int roundedW, roundedH; // what the bitmap becomes
};

class ResizeBmp : public testing::TestWithParam<SizeCase> {};

TEST_P(ResizeBmp, RoundsUpAndTablesTheRowsFromTheBottom) {
    const SizeCase c = GetParam();
    TXImage3 xmg(nullptr);
    xmg.AssignPalette(1);
    xmg.ResizeBmp(1, c.width, c.height);
    TBitmap* bmp = xmg.Bmp[1];
    EXPECT_EQ(bmp->Width(), c.roundedW);
    EXPECT_EQ(bmp->Height(), c.roundedH);
    EXPECT_EQ(bmp->PixelFormat(), pf8bit);
    RowTable rows = xmg.Rows[1];
    ASSERT_NE(rows, nullptr);
    for (int i = 0; i < c.roundedH; ++i) {
        EXPECT_EQ(rows[i], bmp->ScanLine(c.roundedH - 1 - i)) << "entry " << i;
        // One block, bottom row first, no gaps between rows.
        EXPECT_EQ(rows[i], rows[0] + static_cast<std::ptrdiff_t>(i) * c.roundedW) << "entry " << i;
    }
    // The other bitmaps are not touched.
    EXPECT_EQ(xmg.Bmp[0]->Width(), 0);
    EXPECT_EQ(xmg.Bmp[2]->Height(), 0);
}

// For example, 401 x 399 becomes 408 x 400, while sizes that are already multiples stay as they
// are. Zero stays zero in each direction by itself.
INSTANTIATE_TEST_SUITE_P(Sizes, ResizeBmp,
                         testing::Values(SizeCase{401, 399, 408, 400}, SizeCase{400, 400, 400, 400},
                                         SizeCase{1, 1, 8, 2}, SizeCase{8, 2, 8, 2},
                                         SizeCase{9, 3, 16, 4}, SizeCase{0, 0, 0, 0},
                                         SizeCase{0, 5, 0, 6}, SizeCase{32761, 1, 32768, 2}));

TEST(ResizeBmpTwice, SameSizeKeepsPixelsAndAddresses) {
    TXImage3 xmg(nullptr);
    xmg.AssignPalette(0);
    xmg.ResizeBmp(0, 401, 399);
    RowTable first = xmg.Rows[0];
    std::uint8_t* bottom = first[0];
    std::uint8_t* top = first[399];
    bottom[5] = 0x42;

    // The first call already rounded to 408 x 400, so this asks for the present size and must not
    // make new pixel memory.
    xmg.ResizeBmp(0, 408, 400);
    EXPECT_EQ(xmg.Rows[0][0], bottom);
    EXPECT_EQ(xmg.Rows[0][399], top);
    EXPECT_EQ(xmg.Rows[0][0][5], 0x42);
}

TEST(ResizeBmpRefusal, BadArgumentsChangeNothing) {
    TXImage3 xmg(nullptr);
    xmg.ResizeBmp(0, 16, 8);
    RowTable table = xmg.Rows[0];
    std::uint8_t* bottom = table[0];

    struct Bad {
        int index, width, height;
    };
    // INT_MAX cannot be rounded up without overflowing an int. 32768 x 32768 fits in each
    // direction, but its 2^30 pixels are refused.
    for (Bad b : {Bad{0, -1, 8}, Bad{0, 16, -2}, Bad{0, INT_MIN, INT_MIN}, Bad{0, INT_MAX, 2},
                  Bad{0, 2, INT_MAX}, Bad{0, 32768, 32768}}) {
        EXPECT_THROW(xmg.ResizeBmp(b.index, b.width, b.height), EInvalidGraphicOperation)
            << b.width << " x " << b.height;
    }
    // A wrong index raises a different exception than a wrong size; 3 is the first index past the
    // default bitmaps.
    for (int index : {-1, 3, INT_MAX}) EXPECT_THROW(xmg.ResizeBmp(index, 8, 8), EListError);
    EXPECT_EQ(xmg.Bmp[0]->Width(), 16);
    EXPECT_EQ(xmg.Bmp[0]->Height(), 8);
    EXPECT_EQ(xmg.Rows[0], table);
    EXPECT_EQ(xmg.Rows[0][0], bottom);
}

} // namespace
