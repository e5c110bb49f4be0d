/*
 * Pins down the GDI calls for fonts and palettes: struct layouts, copying in and out, size queries
 * and the results for bad input. Objects are made from a filled block, read back through
 * GetObjectA or GetPaletteEntries, and deleted again. The live counts are compared with a value
 * taken at the start of the test, so objects from elsewhere do not disturb them.
 */
#include "framework/core/gdi.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// A logical palette of n entries; entry i is (i, 2i, 3i).
LOGPALETTE PaletteBlock(WORD n, WORD version = PaletteVersion) {
    LOGPALETTE lp{};
    lp.palVersion = version;
    lp.palNumEntries = n;
    // The second bound keeps the fill inside the array when a test asks for 257 entries, while
    // palNumEntries still says 257. Values wrap to a byte: entry 200 gets green 400 - 256 = 144.
    for (int i = 0; i < n && i < MaxPaletteEntries; ++i)
        lp.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(2 * i),
                             static_cast<BYTE>(3 * i), 0};
    return lp;
}

LOGFONTA SampleFont() {
    LOGFONTA lf{};
    lf.lfHeight = -13;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfQuality = 2;
    std::strcpy(lf.lfFaceName, "Sample Face");
    return lf;
}

TEST(Gdi, LogFontKeepsItsLayout) {
    // Five four-byte fields fill bytes 0 to 19, eight single-byte fields bytes 20 to 27, and the
    // face name starts at 28.
    EXPECT_EQ(offsetof(LOGFONTA, lfEscapement), 8u);
    EXPECT_EQ(offsetof(LOGFONTA, lfItalic), 20u);
    EXPECT_EQ(offsetof(LOGFONTA, lfOutPrecision), 24u);
    EXPECT_EQ(offsetof(LOGFONTA, lfPitchAndFamily), 27u);
    EXPECT_EQ(offsetof(LOGFONTA, lfFaceName), 28u);
}

TEST(Gdi, LogicalPaletteIsOneObjectWithRoomForEveryEntry) {
    EXPECT_EQ(offsetof(LOGPALETTE, palPalEntry), 4u);
    // 4 bytes of header and 256 entries of 4 bytes: 4 + 1024 = 1028.
    EXPECT_EQ(sizeof(LOGPALETTE), 1028u);
    // Every entry, the last one included, lies inside the object itself.
    LOGPALETTE lp{};
    lp.palVersion = PaletteVersion;
    lp.palNumEntries = 256;
    // Red counts down while green counts up, so no two entries are alike and a shifted or swapped
    // entry shows in the byte comparison.
    for (int i = 0; i < 256; ++i)
        lp.palPalEntry[i] = {static_cast<BYTE>(255 - i), static_cast<BYTE>(i), 0x5A, 0};
    HPALETTE h = CreatePalette(&lp);
    ASSERT_NE(h, nullptr);
    PALETTEENTRY back[256] = {};
    ASSERT_EQ(GetPaletteEntries(h, 0, 256, back), 256u);
    EXPECT_EQ(std::memcmp(back, lp.palPalEntry, sizeof back), 0);
    DeleteObject(h);
}

TEST(Gdi, PaletteCopiesTheColoursOfItsBlock) {
    LOGPALETTE lp = PaletteBlock(256);
    const int live = LivePaletteCount();
    HPALETTE h = CreatePalette(&lp);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(LivePaletteCount(), live + 1);
    lp.palPalEntry[200].peRed = 7; // the palette keeps its own copy

    std::vector<PALETTEENTRY> entries(256);
    ASSERT_EQ(GetPaletteEntries(h, 0, 256, entries.data()), 256u);
    EXPECT_EQ(entries[200].peRed, 200);
    // Twice 255 is 510, stored as 254.
    EXPECT_EQ(entries[255].peGreen, static_cast<BYTE>(510));
    // Entries 250 to 255 are left, so a request for 100 is cut to 6; a start at 256 lies past the
    // end and gives 0.
    EXPECT_EQ(GetPaletteEntries(h, 250, 100, entries.data()), 6u);
    EXPECT_EQ(GetPaletteEntries(h, 256, 1, entries.data()), 0u);

    WORD count = 0;
    // For a palette, GetObjectA delivers just the number of entries, as a two-byte WORD.
    EXPECT_EQ(GetObjectA(h, sizeof count, &count), 2);
    EXPECT_EQ(count, 256);
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_EQ(LivePaletteCount(), live);
}

TEST(Gdi, RefusesMalformedPaletteBlocks) {
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
    // The count of 16 is valid, so the version alone causes the refusal. The next two blocks have
    // the right version and counts just outside the range of 1 to 256.
    const LOGPALETTE wrongVersion = PaletteBlock(16, 0x200);
    EXPECT_EQ(CreatePalette(&wrongVersion), nullptr);
    const LOGPALETTE empty = PaletteBlock(0);
    EXPECT_EQ(CreatePalette(&empty), nullptr);
    const LOGPALETTE tooLong = PaletteBlock(257);
    EXPECT_EQ(CreatePalette(&tooLong), nullptr);
}

TEST(Gdi, FontKeepsItsDescription) {
    LOGFONTA lf = SampleFont();
    const int live = LiveFontCount();
    HFONT h = CreateFontIndirectA(&lf);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(LiveFontCount(), live + 1);

    LOGFONTA back{};
    EXPECT_EQ(GetObjectA(h, 60, &back), 60);
    // A byte comparison works because the struct has no padding and SampleFont zeroes the rest of
    // the face name.
    EXPECT_EQ(std::memcmp(&back, &lf, sizeof lf), 0);
    // A null buffer asks for the size needed; a buffer one byte short, as in the next call, gets
    // 0.
    EXPECT_EQ(GetObjectA(ToGdiObject(h), 0, nullptr), 60);
    EXPECT_EQ(GetObjectA(h, 59, &back), 0);
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_EQ(LiveFontCount(), live);
}

TEST(Gdi, CutsAnOverlongFaceName) {
    LOGFONTA lf{};
    // Fills all 32 bytes, so reading back 31 characters shows that the last byte became the
    // terminator.
    std::memset(lf.lfFaceName, 'x', sizeof lf.lfFaceName); // no terminator
    HFONT h = CreateFontIndirectA(&lf);
    LOGFONTA back{};
    ASSERT_EQ(GetObjectA(h, 60, &back), 60);
    EXPECT_EQ(std::strlen(back.lfFaceName), 31u);
    DeleteObject(h);
}

TEST(Gdi, BadHandlesGiveErrorResults) {
    LOGFONTA lf = SampleFont();
    HFONT font = CreateFontIndirectA(&lf);
    const LOGPALETTE block = PaletteBlock(4);
    HPALETTE palette = CreatePalette(&block);
    EXPECT_TRUE(IsFont(ToGdiObject(font)));
    EXPECT_FALSE(IsPalette(ToGdiObject(font)));
    EXPECT_TRUE(IsPalette(ToGdiObject(palette)));
    // The handles must really be dead before the loop uses them, hence ASSERT and not EXPECT.
    ASSERT_TRUE(DeleteObject(font));
    ASSERT_TRUE(DeleteObject(palette));

    PALETTEENTRY entry{};
    LOGFONTA back{};
    const HGDIOBJ madeUp = reinterpret_cast<HGDIOBJ>(std::uintptr_t{0xDEADBEE0});
    // Covers a deleted font, a deleted palette, a value that no create call returned, and null.
    // The casts let handles of one kind reach calls meant for the other.
    for (HGDIOBJ bad : {ToGdiObject(font), ToGdiObject(palette), madeUp, HGDIOBJ{}}) {
        EXPECT_FALSE(DeleteObject(bad));
        EXPECT_EQ(GetObjectA(bad, 60, &back), 0);
        EXPECT_FALSE(IsFont(bad));
        EXPECT_FALSE(IsPalette(bad));
        EXPECT_EQ(GetPaletteEntries(reinterpret_cast<HPALETTE>(bad), 0, 1, &entry), 0u);
    }
}

} // namespace
