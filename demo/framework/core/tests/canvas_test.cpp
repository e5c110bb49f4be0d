/*
 * Checks how a canvas copies a paletted bitmap onto a surface: colour lookup, clipping at the
 * edges, change notices and the cases with nothing to draw or nowhere to draw it. The fixture
 * gives every bitmap pixel a different index and every index a different colour, so a surface
 * pixel reveals which bitmap pixel landed there.
 */
#include "framework/core/graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <vector>

namespace {

constexpr std::uint32_t White = 0xFFFFFFFFu;

// Entry i of the palette is (i, 0, 255 - i): index i shows as 0xFF'ii'00'(255-i).
std::uint32_t Shown(int index) {
    // Index 13, for example, shows as 0xFF0D00F2, since 255 - 13 is 242.
    return 0xFF000000u | static_cast<std::uint32_t>(index) << 16 |
           static_cast<std::uint32_t>(255 - index);
}

// A 4 x 3 bitmap whose pixel (x, r), r counted from the top, holds 10 * r + x + 1.
class CanvasDraw : public testing::Test {
protected:
    void SetUp() override {
        LOGPALETTE lp{};
        lp.palVersion = PaletteVersion;
        lp.palNumEntries = 256;
        for (int i = 0; i < 256; ++i)
            lp.palPalEntry[i] = {static_cast<BYTE>(i), 0, static_cast<BYTE>(255 - i), 0};
        bmp.SetPalette(CreatePalette(&lp));
        bmp.SetSize(4, 3);
        for (int r = 0; r < 3; ++r)
            for (int x = 0; x < 4; ++x)
                bmp.ScanLine(r)[x] = static_cast<std::uint8_t>(10 * r + x + 1);
    }

    TBitmap bmp;
    TSurface surface{6, 5};
    // Declared after the surface because it takes its address, and so destroyed before it.
    TCanvas canvas{&surface};
};

TEST_F(CanvasDraw, MapsEveryIndexThroughThePalette) {
    int surfaceNotes = 0;
    int canvasNotes = 0;
    surface.OnChanged = [&] { ++surfaceNotes; };
    canvas.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &canvas);
        ++canvasNotes;
    };
    canvas.Draw(1, 2, &bmp);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // The 4 x 3 bitmap at (1, 2) covers columns 1 to 4 and rows 2 to 4, just reaching the
            // surface's last row.
            const bool inside = x >= 1 && x < 5 && y >= 2 && y < 5;
            EXPECT_EQ(surface.Pixel(x, y), inside ? Shown(10 * (y - 2) + (x - 1) + 1) : White)
                << x << ", " << y;
        }
    EXPECT_EQ(surfaceNotes, 1);
    EXPECT_EQ(canvasNotes, 1);
}

TEST_F(CanvasDraw, CutsOffWhatFallsOutsideTheSurface) {
    canvas.Draw(-2, -1, &bmp); // only bitmap columns 2, 3 of rows 1, 2 land
    // Surface (0, 0) takes bitmap column 2 of row 1: 10 * 1 + 2 + 1 = 13.
    EXPECT_EQ(surface.Pixel(0, 0), Shown(13));
    EXPECT_EQ(surface.Pixel(1, 1), Shown(24));
    EXPECT_EQ(surface.Pixel(2, 0), White);
    EXPECT_EQ(surface.Pixel(0, 2), White);

    canvas.Draw(4, 3, &bmp); // only the top-left 2 x 2 lands
    EXPECT_EQ(surface.Pixel(4, 3), Shown(1));
    EXPECT_EQ(surface.Pixel(5, 4), Shown(12));

    // At INT_MAX, adding the bitmap's size to the position would overflow an int. The pairs (6, 0)
    // and (0, -3) lie just past the right and top edges.
    for (auto [x, y] : {std::pair{INT_MAX, 0}, std::pair{INT_MIN, 0}, std::pair{0, INT_MAX},
                        std::pair{6, 0}, std::pair{0, -3}})
        canvas.Draw(x, y, &bmp);
    EXPECT_EQ(surface.Pixel(3, 3), White);
}

TEST_F(CanvasDraw, NeedsASurfaceButNotABitmap) {
    canvas.Draw(0, 0, nullptr);
    TBitmap empty;
    canvas.Draw(0, 0, &empty);
    EXPECT_EQ(surface.Pixel(0, 0), White);

    TCanvas detached;
    EXPECT_THROW(detached.Draw(0, 0, &bmp), EInvalidGraphicOperation);
    EXPECT_NE(detached.Font()->Handle(), nullptr);
}

} // namespace
