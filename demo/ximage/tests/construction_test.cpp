/*
 * Checks what a TXImage3 holds right after construction and that its destruction gives everything
 * back. The bitmap count passed to the constructor decides how many bitmaps, palettes and row
 * tables exist: three by default, none for zero, and an exception for a negative count. Leaks are
 * found by comparing the live palette and font counts before and after the object's lifetime.
 */
#include "ximage/ximage3.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(XImage3Construction, DefaultHoldsThreeEmptyPalettedBitmaps) {
    TXImage3 xmg(nullptr);
    ASSERT_EQ(xmg.BmpCount, 3);
    EXPECT_TRUE(xmg.PalFileName.empty());
    for (int i = 0; i < 3; ++i) {
        TBitmap* bmp = xmg.Bmp[i];
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(bmp->Width(), 0);
        EXPECT_EQ(bmp->Height(), 0);
        EXPECT_EQ(bmp->PixelFormat(), pf8bit);
        EXPECT_TRUE(IsPalette(ToGdiObject(bmp->Palette())));
        EXPECT_EQ(bmp->Colour(255), 0xFF000000u); // the first palette is black
        EXPECT_EQ(xmg.LogPal[i]->palVersion, 0x300);
        EXPECT_EQ(xmg.LogPal[i]->palNumEntries, 256);
        ASSERT_NE(xmg.Rows[i], nullptr); // a placeholder without valid entries
    }
    EXPECT_NE(xmg.Bmp[0], xmg.Bmp[1]);
    EXPECT_NE(xmg.LogPal[0], xmg.LogPal[1]);
    for (std::uint8_t byte : xmg.PalData) EXPECT_EQ(byte, 0);
}

TEST(XImage3Construction, CountZeroHasNoBitmaps) {
    const int palettes = LivePaletteCount();
    {
        TXImage3 xmg(nullptr, 0);
        EXPECT_EQ(xmg.BmpCount, 0);
        EXPECT_EQ(xmg.Bmp, nullptr);
        EXPECT_EQ(xmg.LogPal, nullptr);
        EXPECT_EQ(xmg.Rows, nullptr);
        EXPECT_EQ(LivePaletteCount(), palettes);
        // With no bitmaps even index 0 is out of range, and the missing arrays must not be
        // touched.
        EXPECT_THROW(xmg.ResizeBmp(0, 8, 8), EListError);
        EXPECT_THROW(xmg.AssignPalette(0), EListError);
    }
    EXPECT_EQ(LivePaletteCount(), palettes);
}

TEST(XImage3Construction, NegativeCountIsRefusedWithoutLeftovers) {
    const int palettes = LivePaletteCount();
    TComponent owner(nullptr);
    EXPECT_THROW(TXImage3(&owner, -1), EListError);
    // A constructor that throws must not leave the half-made object in its owner's list, where the
    // owner would later free it.
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(LivePaletteCount(), palettes);
}

TEST(XImage3Construction, ReleasesEverythingItMade) {
    const int palettes = LivePaletteCount();
    const int fonts = LiveFontCount();
    {
        TComponent form(nullptr);
        auto* xmg = new TXImage3(&form, 5);
        EXPECT_EQ(xmg->Owner(), &form);
        EXPECT_EQ(LivePaletteCount(), palettes + 5);
        xmg->SetHeight(16);
        xmg->SetWidth(16);
        for (int i = 0; i < 4; ++i) { // bitmap 4 keeps its placeholder table
            // Assigned twice so that replacing a palette is covered as well; the count below must
            // still be five, one for each bitmap.
            xmg->AssignPalette(i);
            xmg->AssignPalette(i);
            xmg->ResizeBmp(i, 40, 30);
        }
        xmg->SetFontAngle(xmg->Canvas(), 900);
        xmg->Canvas()->Draw(0, 0, xmg->Bmp[0]);
        EXPECT_EQ(LivePaletteCount(), palettes + 5);
        // One font more than before: the handle the rotated canvas font holds.
        EXPECT_EQ(LiveFontCount(), fonts + 1);
    } // the form frees the component
    EXPECT_EQ(LivePaletteCount(), palettes);
    EXPECT_EQ(LiveFontCount(), fonts);
}

} // namespace
