/*
 * Checks a bitmap's row layout, storage, change notices and palette through its public calls.
 * Tests that need colours build a palette with MakePalette and pass its handle to SetPalette; an
 * accepted handle then belongs to the bitmap, which deletes it on replacement or destruction. Row
 * pointers from ScanLine serve to write pixels and, compared before and after a call, to show
 * whether the storage was replaced.
 */
#include "platform/core/graphics.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// A palette whose entry i is (i, 255 - i, 7), with count entries.
HPALETTE MakePalette(WORD count = 256) {
    std::vector<std::byte> block(LogPaletteSize(count));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = PaletteVersion;
    lp->palNumEntries = count;
    for (int i = 0; i < count; ++i)
        lp->palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0};
    return CreatePalette(lp);
}

TEST(Bitmap, StartsEmptyWithoutPalette) {
    TBitmap bmp;
    EXPECT_EQ(bmp.Width(), 0);
    EXPECT_EQ(bmp.Height(), 0);
    EXPECT_EQ(bmp.Palette(), nullptr);
    EXPECT_THROW(bmp.ScanLine(0), EInvalidGraphicOperation);
}

TEST(Bitmap, RowsLieBottomUpInOneBlockPaddedToFourBytes) {
    struct Case {
        int width, height, stride;
    };
    // Strides round the width up to a multiple of 4: 5 gives 8 and 1 gives 4, while 8 and 408 stay
    // as they are.
    for (Case c : {Case{5, 3, 8}, Case{8, 2, 8}, Case{1, 1, 4}, Case{408, 400, 408}}) {
        TBitmap bmp;
        bmp.SetPixelFormat(pf8bit);
        bmp.SetWidth(c.width);
        bmp.SetHeight(c.height);
        EXPECT_EQ(bmp.RowStride(), c.stride);
        const std::uint8_t* bottom = bmp.ScanLine(c.height - 1);
        // The last row has the lowest address: with height 3 and stride 8, row 0 starts 16 bytes
        // after row 2.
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

    const std::uint8_t* before = bmp.ScanLine(0);
    bmp.SetHeight(4); // unchanged: nothing happens
    bmp.SetWidth(8);
    EXPECT_EQ(bmp.ScanLine(0), before);
    EXPECT_EQ(changes, 0);

    bmp.SetWidth(12);
    // The old pointer is only compared, not read. The new block must exist before the old one is
    // freed, or it could land at the same address and fail this check.
    EXPECT_NE(bmp.ScanLine(0), before);
    EXPECT_EQ(bmp.ScanLine(0)[1], 0x11);
    EXPECT_EQ(bmp.ScanLine(3)[2], 0x33);
    EXPECT_EQ(bmp.ScanLine(0)[10], 0);

    before = bmp.ScanLine(0);
    bmp.SetPalette(MakePalette());
    EXPECT_NE(bmp.ScanLine(0), before);
    EXPECT_EQ(bmp.ScanLine(0)[1], 0x11);

    bmp.SetHeight(2); // keeps the top rows
    EXPECT_EQ(bmp.ScanLine(0)[1], 0x11);
    // One notice each for the width, the palette and the height; SetSize ran before the handler
    // was set.
    EXPECT_EQ(changes, 3);
}

TEST(Bitmap, RefusesBadSizesAndFormatsWithoutChange) {
    TBitmap bmp;
    bmp.SetSize(16, 16);
    const std::uint8_t* before = bmp.ScanLine(0);
    struct Size {
        int w, h;
    };
    // The last size keeps each side within the limit, so its refusal must come from the two
    // together.
    for (Size s : {Size{-1, 16}, Size{16, -8}, Size{MaxBitmapSide + 1, 1},
                   Size{1, MaxBitmapSide + 1}, Size{MaxBitmapSide, MaxBitmapSide}}) {
        EXPECT_THROW(bmp.SetSize(s.w, s.h), EInvalidGraphicOperation) << s.w << " x " << s.h;
        EXPECT_EQ(bmp.Width(), 16);
        EXPECT_EQ(bmp.Height(), 16);
        EXPECT_EQ(bmp.ScanLine(0), before);
    }
    EXPECT_THROW(bmp.SetPixelFormat(pf24bit), EInvalidGraphicOperation);
    EXPECT_EQ(bmp.PixelFormat(), pfDevice);
}

TEST(Bitmap, OwnsItsPalette) {
    const int live = LivePaletteCount();
    {
        TBitmap bmp;
        HPALETTE first = MakePalette();
        bmp.SetPalette(first);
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
    DeleteObject(gone);
    // The new handle must be checked before the held palette is deleted, since that one has to
    // survive the throw.
    EXPECT_THROW(bmp.SetPalette(gone), EInvalidGraphicOperation);
    EXPECT_EQ(bmp.Palette(), held);
    EXPECT_TRUE(IsPalette(ToGdiObject(held)));
}

TEST(Bitmap, ColourTableComesFromThePalette) {
    TBitmap bmp;
    EXPECT_EQ(bmp.Colour(0x40), 0xFF404040u); // grey until a palette is set
    bmp.SetPalette(MakePalette(16));
    // Entry 3 is (3, 252, 7), packed as 0xFF, red, green, blue: FF 03 FC 07.
    EXPECT_EQ(bmp.Colour(3), 0xFF03FC07u);
    EXPECT_EQ(bmp.Colour(15), 0xFF0FF007u);
    EXPECT_EQ(bmp.Colour(16), 0xFF000000u); // beyond the palette: black
    bmp.SetPalette(nullptr);
    EXPECT_EQ(bmp.Colour(3), 0xFF030303u);
}

} // namespace
