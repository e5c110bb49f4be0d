/*
 * Checks 8-bit bitmaps through their public calls: where rows lie in memory, what a change of
 * size, format or palette does to the pixel block, who hears of it, and who deletes the palette. A
 * helper makes palettes with predictable entries, and the tests hand them to a bitmap, which then
 * owns them. Row addresses are compared to tell a new block from a kept one, so an address saved
 * before a change serves only for comparison afterwards.
 */
#include "framework/core/graphics.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace {

// A palette whose entry i is (i, 255 - i, 7), with count entries.
HPALETTE MakePalette(WORD count = 256) {
    // Zeroing the whole block leaves the entries past count defined, although CreatePalette is
    // told to use only the first count.
    LOGPALETTE lp{};
    lp.palVersion = PaletteVersion;
    lp.palNumEntries = count;
    for (int i = 0; i < count; ++i)
        lp.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0};
    // The caller owns the result and must hand it to a bitmap or delete it, or the live palette
    // count stays raised.
    return CreatePalette(&lp);
}

TEST(Bitmap, StartsEmptyWithoutPalette) {
    TBitmap bmp;
    EXPECT_EQ(bmp.Width(), 0);
    EXPECT_EQ(bmp.Height(), 0);
    EXPECT_EQ(bmp.Palette(), nullptr);
    // With height 0 even row 0 is out of range.
    EXPECT_THROW(bmp.ScanLine(0), EInvalidGraphicOperation);
}

TEST(Bitmap, RowsLieBottomUpInOneBlockPaddedToFourBytes) {
    struct Case {
        int width, height, stride;
    };
    // Widths on both sides of the padding rule: 5 rounds up to 8 and 1 to 4, while 8 and 408 are
    // multiples of 4 already.
    for (Case c : {Case{5, 3, 8}, Case{8, 2, 8}, Case{1, 1, 4}, Case{408, 400, 408}}) {
        TBitmap bmp;
        bmp.SetPixelFormat(pf8bit);
        bmp.SetWidth(c.width);
        bmp.SetHeight(c.height);
        EXPECT_EQ(bmp.RowStride(), c.stride);
        // The bottom row has the lowest address, so the others are measured from it: with 5 x 3
        // and stride 8, row 0 starts 16 bytes above it.
        const std::uint8_t* bottom = bmp.ScanLine(c.height - 1);
        for (int r = 0; r < c.height; ++r)
            EXPECT_EQ(bmp.ScanLine(r), bottom + (c.height - 1 - r) * c.stride) << c.width;
        EXPECT_THROW(bmp.ScanLine(c.height), EInvalidGraphicOperation);
        EXPECT_THROW(bmp.ScanLine(-1), EInvalidGraphicOperation);
    }
}

TEST(Bitmap, ChangesMakeTheStorageAnewAndKeepTheOverlap) {
    TBitmap bmp;
    bmp.SetSize(8, 4);
    bmp.ScanLine(0)[1] = 0x11; // top row
    bmp.ScanLine(3)[2] = 0x33; // bottom row
    int changes = 0;
    bmp.OnChange = [&](TObject*) { ++changes; };

    // Taken after the pixels are written and before any change, this address shows whether the
    // block was replaced.
    const std::uint8_t* before = bmp.ScanLine(0);
    bmp.SetHeight(4); // unchanged: nothing happens
    bmp.SetWidth(8);
    EXPECT_EQ(bmp.ScanLine(0), before);
    EXPECT_EQ(changes, 0);

    bmp.SetWidth(12);
    EXPECT_NE(bmp.ScanLine(0), before);
    EXPECT_EQ(bmp.ScanLine(0)[1], 0x11);
    EXPECT_EQ(bmp.ScanLine(3)[2], 0x33);
    // Column 10 lies beyond the old width of 8, so it holds the fill value, index 0.
    EXPECT_EQ(bmp.ScanLine(0)[10], 0);

    before = bmp.ScanLine(0);
    bmp.SetPalette(MakePalette());
    // The size is the same here, so the addresses are sure to differ only if the new block is
    // allocated while the old one still exists.
    EXPECT_NE(bmp.ScanLine(0), before);
    EXPECT_EQ(bmp.ScanLine(0)[1], 0x11);

    // Row 0 moves within the block: at stride 12 it starts at byte 36 with four rows and at byte
    // 12 with two, so a plain copy from the start of the block would keep the wrong rows.
    bmp.SetHeight(2); // keeps the top rows
    EXPECT_EQ(bmp.ScanLine(0)[1], 0x11);
    // One notice each for width 12, the palette and height 2; the two calls with equal values
    // added none.
    EXPECT_EQ(changes, 3);
}

TEST(Bitmap, RefusesBadSizesAndFormatsWithoutChange) {
    TBitmap bmp;
    bmp.SetSize(16, 16);
    const std::uint8_t* before = bmp.ScanLine(0);
    struct Size {
        int w, h;
    };
    // The last size has two permitted sides, but 32768 x 32768 is 2^30 bytes, over the 2^28 limit,
    // so it tests the block check alone.
    for (Size s : {Size{-1, 16}, Size{16, -8}, Size{TBitmap::MaxSide + 1, 1},
                   Size{1, TBitmap::MaxSide + 1}, Size{TBitmap::MaxSide, TBitmap::MaxSide}}) {
        EXPECT_THROW(bmp.SetSize(s.w, s.h), EInvalidGraphicOperation) << s.w << " x " << s.h;
        EXPECT_EQ(bmp.Width(), 16);
        EXPECT_EQ(bmp.Height(), 16);
        EXPECT_EQ(bmp.ScanLine(0), before);
    }
    EXPECT_THROW(bmp.SetPixelFormat(pf24bit), EInvalidGraphicOperation);
    EXPECT_EQ(bmp.PixelFormat(), pfDevice);
}

// Whoever keeps row addresses hears of every new block, once the new block is in place, and of
// nothing else.
TEST(Bitmap, TellsItsRowsListenerOfEveryNewBlock) {
    TBitmap bmp;
    std::vector<const std::uint8_t*> heard;
    // ScanLine(0) throws on a bitmap of height 0, so the listener records null in that case.
    bmp.SetRowsMovedListener(
        [&] { heard.push_back(bmp.Height() > 0 ? bmp.ScanLine(0) : nullptr); });
    struct Step {
        const char* what;
        std::function<void()> apply;
        bool moves;
    };
    // The steps share one bitmap and depend on their order: each "same" step is a repeat only
    // because the step before it set that value.
    const Step steps[] = {
        {"size", [&] { bmp.SetSize(8, 2); }, true},
        {"the same size", [&] { bmp.SetSize(8, 2); }, false},
        {"a refused size", [&] { EXPECT_ANY_THROW(bmp.SetWidth(-1)); }, false},
        {"format", [&] { bmp.SetPixelFormat(pf8bit); }, true},
        {"the same format", [&] { bmp.SetPixelFormat(pf8bit); }, false},
        {"palette", [&] { bmp.SetPalette(MakePalette()); }, true},
        {"height", [&] { bmp.SetHeight(4); }, true},
    };
    for (const Step& step : steps) {
        heard.clear();
        step.apply();
        if (step.moves) {
            // Stops the test on a wrong count, since the next line reads heard[0].
            ASSERT_EQ(heard.size(), 1u) << step.what;
            EXPECT_EQ(heard[0], bmp.ScanLine(0)) << step.what;
        } else {
            EXPECT_TRUE(heard.empty()) << step.what;
        }
    }
}

TEST(Bitmap, OwnsItsPalette) {
    // Counting from a baseline keeps the test independent of palettes that are alive elsewhere in
    // the process.
    const int live = LivePaletteCount();
    {
        TBitmap bmp;
        HPALETTE first = MakePalette();
        bmp.SetPalette(first);
        // Treating this as a replacement would delete the very palette the bitmap goes on using.
        bmp.SetPalette(first); // the handle it holds: kept, not deleted
        EXPECT_TRUE(IsPalette(ToGdiObject(first)));

        HPALETTE second = MakePalette();
        bmp.SetPalette(second);
        EXPECT_FALSE(IsPalette(ToGdiObject(first)));
        EXPECT_EQ(bmp.Palette(), second);
        EXPECT_EQ(LivePaletteCount(), live + 1);
    }
    EXPECT_EQ(LivePaletteCount(), live);
}

TEST(Bitmap, RefusesAHandleThatIsNoLivePalette) {
    TBitmap bmp;
    HPALETTE held = MakePalette();
    bmp.SetPalette(held);
    HPALETTE gone = MakePalette();
    // The bitmap never took this handle over, so deleting it here leaves a stale handle and no
    // double deletion.
    DeleteObject(gone);
    EXPECT_THROW(bmp.SetPalette(gone), EInvalidGraphicOperation);
    EXPECT_EQ(bmp.Palette(), held);
    EXPECT_TRUE(IsPalette(ToGdiObject(held)));
}

TEST(Bitmap, ColourTableComesFromThePalette) {
    TBitmap bmp;
    EXPECT_EQ(bmp.Colour(0x40), 0xFF404040u); // grey until a palette is set
    bmp.SetPalette(MakePalette(16));
    // Entry 3 is (3, 252, 7), which gives 03, FC, 07 below the opaque high byte.
    EXPECT_EQ(bmp.Colour(3), 0xFF03FC07u);
    EXPECT_EQ(bmp.Colour(15), 0xFF0FF007u);
    EXPECT_EQ(bmp.Colour(16), 0xFF000000u); // beyond the palette: black
    bmp.SetPalette(nullptr);
    EXPECT_EQ(bmp.Colour(3), 0xFF030303u);
}

} // namespace
