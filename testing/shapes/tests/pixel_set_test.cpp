/*
 * Checks connectivity, loose ends and lookup on small hand-made pixel sets. The lookups are binary
 * searches, so the sets go through Sorted first and the tables can list pixels in any order.
 */
#include "testing/shapes/pixel_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using shape_checks::Pixel;

std::vector<Pixel> Sorted(std::vector<Pixel> pixels) {
    std::sort(pixels.begin(), pixels.end(), shape_checks::RowMajor);
    return pixels;
}

TEST(PixelSet, EightConnectedAndLooseEnds) {
    struct Case {
        const char* what;
        std::vector<Pixel> pixels;
        bool connected;
        int looseEnds;
    };
    // A loose end has exactly one neighbour, so in the row with a gap the pair counts as 2 and the
    // lone pixel, with none, adds nothing. The knight's move is two rows apart, beyond the
    // 8-neighbourhood.
    const Case cases[] = {
        {"nothing", {}, true, 0},
        {"one pixel", {{4, -2}}, true, 0},
        {"a diagonal step", {{0, 0}, {1, 1}}, true, 2},
        {"a knight's move apart", {{0, 0}, {1, 2}}, false, 0},
        {"a row with a gap", {{0, 0}, {1, 0}, {3, 0}}, false, 2},
        {"a line of three", {{0, 0}, {1, 0}, {2, 0}}, true, 2},
        {"a diamond ring", {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}, true, 0},
        {"a ring and a stray pixel", {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {5, 5}}, false, 0},
        {"a U: two rows joined at one end",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 2}, {1, 2}, {2, 2}},
         true,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Pixel> pixels = Sorted(c.pixels);
        EXPECT_EQ(shape_checks::EightConnected(pixels), c.connected);
        EXPECT_EQ(shape_checks::LooseEnds(pixels), c.looseEnds);
    }
}

TEST(PixelSet, IndexOfFindsMembersOnly) {
    const std::vector<Pixel> pixels = Sorted({{2, 0}, {-1, 1}, {0, 0}});
    EXPECT_EQ(shape_checks::IndexOf(pixels, {0, 0}), 0u);
    // Rows compare before columns, so (-1, 1) comes last despite its smaller x.
    EXPECT_EQ(shape_checks::IndexOf(pixels, {-1, 1}), 2u);
    // This search stops at (2, 0), a different pixel; the next one runs off the end.
    EXPECT_EQ(shape_checks::IndexOf(pixels, {1, 0}), pixels.size());
    EXPECT_EQ(shape_checks::IndexOf(pixels, {9, 9}), pixels.size());
}

} // namespace
