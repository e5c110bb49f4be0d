/*
 * Follows colours from PalData through AssignPalette into a bitmap's palette and on to the pixels
 * drawn on the canvas. AssignPalette takes a snapshot: it builds a new palette from PalData for
 * one bitmap, and the old one is deleted. Later edits of PalData, and the other bitmaps, are not
 * affected until it is called again.
 */
#include "ximage/ximage3.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<PALETTEENTRY, 256> EntriesOf(HPALETTE palette) {
    std::array<PALETTEENTRY, 256> entries{};
    // The return value is the number of entries copied, so a palette of fewer than 256 fails here.
    EXPECT_EQ(GetPaletteEntries(palette, 0, 256, entries.data()), 256u);
    return entries;
}

TEST(AssignPalette, ZeroPalDataGivesBlackWhateverTheSpareBytes) {
    TXImage3 xmg(nullptr);
    // The fourth byte of each entry is filled with junk, which must not end up in peFlags.
    for (int i = 0; i < 256; ++i) xmg.PalData[4 * i + 3] = 0xA5;
    xmg.AssignPalette(2);
    for (const PALETTEENTRY& e : EntriesOf(xmg.Bmp[2]->Palette())) {
        EXPECT_EQ(e.peRed, 0);
        EXPECT_EQ(e.peGreen, 0);
        EXPECT_EQ(e.peBlue, 0);
        EXPECT_EQ(e.peFlags, 0);
    }
    EXPECT_EQ(xmg.Bmp[2]->Colour(200), 0xFF000000u);
}

TEST(AssignPalette, TakesPalDataAsItStandsAtTheCall) {
    TXImage3 xmg(nullptr);
    for (int i = 0; i < 256; ++i) {
        xmg.PalData[4 * i] = static_cast<std::uint8_t>(i);
        xmg.PalData[4 * i + 1] = static_cast<std::uint8_t>(255 - i);
        xmg.PalData[4 * i + 2] = 0x20;
        xmg.PalData[4 * i + 3] = 0xFF;
    }
    const int palettes = LivePaletteCount();
    HPALETTE before = xmg.Bmp[0]->Palette();
    xmg.AssignPalette(0);
    EXPECT_FALSE(IsPalette(ToGdiObject(before))); // the bitmap deleted its old palette
    EXPECT_EQ(LivePaletteCount(), palettes);

    const auto entries = EntriesOf(xmg.Bmp[0]->Palette());
    EXPECT_EQ(entries[7].peRed, 7);
    EXPECT_EQ(entries[7].peGreen, 248);
    EXPECT_EQ(entries[7].peBlue, 0x20);
    EXPECT_EQ(entries[7].peFlags, 0);
    EXPECT_EQ(xmg.LogPal[0]->palVersion, 0x300);
    EXPECT_EQ(xmg.LogPal[0]->palNumEntries, 256);

    xmg.PalData[4 * 7] = 99; // later changes wait for the next AssignPalette
    // Entry 7 was red 7, green 255 - 7 = 248 and blue 0x20, which reads 0xFF07F820; the new red,
    // 99 or 0x63, must not show yet.
    EXPECT_EQ(xmg.Bmp[0]->Colour(7), 0xFF07F820u);
    HPALETTE first = xmg.Bmp[0]->Palette();
    xmg.AssignPalette(0);
    EXPECT_NE(xmg.Bmp[0]->Palette(), first); // a new palette every time
    EXPECT_EQ(xmg.Bmp[0]->Colour(7), 0xFF63F820u);
    // Bitmap 1 was never assigned, so it is still black.
    EXPECT_EQ(xmg.Bmp[1]->Colour(7), 0xFF000000u);
}

TEST(ShowBitmap, CanvasDrawShowsEachIndexInItsPaletteColour) {
    TXImage3 xmg(nullptr);
    xmg.SetHeight(400);
    xmg.SetWidth(400);
    // Starts at 1, so entry 0 keeps its zero bytes and is black; the expected colour treats index
    // 0 separately for that reason.
    for (int i = 1; i < 256; ++i) {
        xmg.PalData[4 * i] = static_cast<std::uint8_t>(i);
        xmg.PalData[4 * i + 1] = static_cast<std::uint8_t>(i / 2);
        xmg.PalData[4 * i + 2] = static_cast<std::uint8_t>(255 - i);
    }
    xmg.AssignPalette(0);
    xmg.ResizeBmp(0, 400, 400);
    // The sum wraps at 256, so the diagonal stripes run through the indices 0 to 255 again and
    // again.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) xmg.Rows[0][y][x] = static_cast<std::uint8_t>(x + y);

    xmg.Canvas()->Draw(0, 0, xmg.Bmp[0]);
    const TSurface* picture = xmg.Picture();
    ASSERT_EQ(picture->Width(), 400);
    ASSERT_EQ(picture->Height(), 400);
    for (auto [x, y] :
         {std::pair{0, 0}, std::pair{3, 0}, std::pair{399, 399}, std::pair{17, 250}}) {
        // For (399, 399) the sum 798 wraps to index 30, which gives red 30, green 15 and blue 225.
        const auto index = static_cast<std::uint32_t>((x + y) & 0xFF);
        const std::uint32_t expected =
            index == 0 ? 0xFF000000u : 0xFF000000u | index << 16 | (index / 2) << 8 | (255 - index);
        // Row table entry y is surface row 399 - y: the surface counts from the top.
        EXPECT_EQ(picture->Pixel(x, 399 - y), expected) << x << ", " << y;
    }
}

} // namespace
