// The raster fill routines rely on ResizeBmp's tables: every pixel of the bitmap in one block
// that starts at entry 0.
#include "ximage/ximage3.h"

#include <gtest/gtest.h>

namespace {

int CountPixels(const TBitmap& bmp, std::uint8_t value) {
    int n = 0;
    for (int r = 0; r < bmp.Height(); ++r)
        for (int x = 0; x < bmp.Width(); ++x) n += bmp.ScanLine(r)[x] == value;
    return n;
}

TEST(RowFill, FillAndClearReachEveryPixelOfASizedBitmap) {
    struct Size {
        int width, height;
    };
    // ResizeBmp rounds the last two up, 401 x 399 to 408 x 400 and 1 x 1 to 8 x 2.
    for (Size s : {Size{400, 400}, Size{401, 399}, Size{1, 1}}) {
        TXImage3 xmg(nullptr, 1);
        xmg.AssignPalette(0);
        xmg.ResizeBmp(0, s.width, s.height);
        // Read back after the rounding, since the fill must cover the padded bitmap and not just
        // the requested size.
        const int w = xmg.Bmp[0]->Width();
        const int h = xmg.Bmp[0]->Height();

        // Only the low byte of the colour lands in a pixel, so 0x134 is counted as 0x34.
        FillBmp(xmg.Rows[0], w, h, 0x134);
        EXPECT_EQ(CountPixels(*xmg.Bmp[0], 0x34), w * h) << s.width << " x " << s.height;
        ClearBmp(xmg.Rows[0], w, h);
        EXPECT_EQ(CountPixels(*xmg.Bmp[0], 0), w * h) << s.width << " x " << s.height;
    }
}

TEST(RowFill, ClearStopsAtTheLastWholeWord) {
    TXImage3 xmg(nullptr, 1);
    xmg.ResizeBmp(0, 8, 2);
    FillBmp(xmg.Rows[0], 8, 2, 0xEE);
    ClearBmp(xmg.Rows[0], 5, 2); // 10 pixels: 2 words
    // The block starts with the bottom row, so the 8 bytes cleared are exactly this row.
    const std::uint8_t* bottom = xmg.Bmp[0]->ScanLine(1);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(bottom[x], 0) << x;
    // Pixels 9 and 10 would be top[0] and top[1]; they fill no whole word and keep 0xEE.
    const std::uint8_t* top = xmg.Bmp[0]->ScanLine(0);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(top[x], 0xEE) << x;
}

} // namespace
