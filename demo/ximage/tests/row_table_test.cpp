// The row tables follow the pixels: whatever makes a bitmap's pixel block anew, drawing through
// Rows[i] afterwards reaches the bitmap's own rows, and never freed memory (the asan build
// reports any write to the old block).
#include "ximage/ximage3.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Every entry of the table is the bitmap's row that many rows above the bottom one.
void ExpectTableMatchesBitmap(const TXImage3& xmg, int index) {
    const TBitmap& bmp = *xmg.Bmp[index];
    for (int r = 0; r < bmp.Height(); ++r)
        ASSERT_EQ(xmg.Rows[index][r], bmp.ScanLine(bmp.Height() - 1 - r)) << "entry " << r;
}

// Draws through the table: every pixel of the first width columns becomes colour.
void FillThroughTable(TXImage3& xmg, int index, std::uint8_t colour) {
    const TBitmap& bmp = *xmg.Bmp[index];
    for (int r = 0; r < bmp.Height(); ++r)
        for (int x = 0; x < bmp.Width(); ++x) xmg.Rows[index][r][x] = colour;
}

int CountPixels(const TBitmap& bmp, std::uint8_t value) {
    int n = 0;
    for (int r = 0; r < bmp.Height(); ++r)
        for (int x = 0; x < bmp.Width(); ++x) n += bmp.ScanLine(r)[x] == value;
    return n;
}

struct Move {
    std::string what;
    std::function<void(TXImage3&)> apply;
};

TEST(RowTable, FollowsThePixelsWhateverMovesThem) {
    const Move moves[] = {
        {"AssignPalette", [](TXImage3& x) { x.AssignPalette(1); }},
        {"ResizeBmp to a new size", [](TXImage3& x) { x.ResizeBmp(1, 24, 10); }},
        {"Bmp height set directly", [](TXImage3& x) { x.Bmp[1]->SetHeight(12); }},
        {"Bmp width set directly", [](TXImage3& x) { x.Bmp[1]->SetWidth(32); }},
        {"Bmp format set directly", [](TXImage3& x) { x.Bmp[1]->SetPixelFormat(pfDevice); }},
        {"Bmp palette dropped directly", [](TXImage3& x) { x.Bmp[1]->SetPalette(nullptr); }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        TXImage3 xmg(nullptr);
        xmg.AssignPalette(1);
        xmg.ResizeBmp(1, 16, 8);
        FillThroughTable(xmg, 1, 0x33);
        const std::uint8_t* before = xmg.Bmp[1]->ScanLine(0);

        move.apply(xmg);
        ASSERT_NE(xmg.Bmp[1]->ScanLine(0), before) << "the pixels did not move";
        ASSERT_NO_FATAL_FAILURE(ExpectTableMatchesBitmap(xmg, 1));
        FillThroughTable(xmg, 1, 0x77);
        const TBitmap& bmp = *xmg.Bmp[1];
        EXPECT_EQ(CountPixels(bmp, 0x77), bmp.Width() * bmp.Height());
        EXPECT_EQ(xmg.Bmp[0]->Width(), 0); // the other bitmaps keep theirs
    }
}

TEST(RowTable, DrawingRightAfterAssignPaletteReachesTheNewBlock) {
    TXImage3 xmg(nullptr, 1);
    xmg.AssignPalette(0);
    xmg.ResizeBmp(0, 400, 400);
    RowTable kept = xmg.Rows[0]; // a copy, as drawing code may hold one
    kept[0][0] = 9;

    xmg.AssignPalette(0);
    ASSERT_NO_FATAL_FAILURE(ExpectTableMatchesBitmap(xmg, 0));
    EXPECT_EQ(xmg.Rows[0], kept); // same height: the table stayed where it was
    EXPECT_EQ(kept[0][0], 9);     // the indices moved with the pixels
    FillBmp(kept, 400, 400, 0x21);
    EXPECT_EQ(CountPixels(*xmg.Bmp[0], 0x21), 400 * 400);
}

} // namespace
