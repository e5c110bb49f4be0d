// The four plot modes, the edge table and the span fill, drawn into a real bitmap.
#include "fpu/exceptions.h"
#include "raster/raster.h"
#include "raster/row_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

namespace {

// Every drawing is centred at offset 200 of a 400-pixel side, so columns and rows run from -200 to
// 199 around the centre.
constexpr int Side = 400, Centre = 200;
const double QuarterTurn = 1.5707963267948966;

// The edge table starts out as NoEdge throughout, so a test can tell entries a call wrote from
// those it left alone. Its 400 entries cover the 2h + 1 that a drawing needs up to a half-height
// of 199.
struct Canvas {
    RowBitmap bitmap{Side, Side};
    std::vector<std::int32_t> edges = std::vector<std::int32_t>(Side, NoEdge);

    std::int32_t Draw(double a, double b, double angle, EllipseMode mode, int colour = 0x5A) {
        return DrawEllipse(bitmap.Rows(), a, b, angle, Centre, Centre, colour, mode, edges.data());
    }
    // Counts non-zero bytes, so it sees a drawing only if the low byte of its colour isn't zero.
    long NonZero() const {
        return std::count_if(bitmap.Pixels().begin(), bitmap.Pixels().end(),
                             [](std::uint8_t v) { return v != 0; });
    }
    // The set pixels of row cy + y, relative to the centre column, as [first, last], or
    // {1, 0} for an empty row; fails unless they form one run.
    std::pair<int, int> Span(int y) const {
        // first > last marks a row with no pixel yet. The first set pixel makes both equal, after
        // which each further one must directly follow last.
        int first = 1, last = 0;
        for (int x = 0; x < Side; ++x) {
            if (bitmap.At(x, Centre + y) == 0) continue;
            if (first > last)
                first = x - Centre;
            else
                EXPECT_EQ(last, x - Centre - 1) << "row " << y << " has a gap";
            last = x - Centre;
        }
        return {first, last};
    }
};

// Entry k belongs to row h - k, so count should be 2h + 1 to take in the rows from top to bottom.
std::vector<std::int32_t> Entries(const Canvas& c, int count) {
    return {c.edges.begin(), c.edges.begin() + count};
}

TEST(PlotModes, EdgesRecordTheRightBoundaryOfEveryRowAndDrawNothing) {
    Canvas c;
    EXPECT_EQ(c.Draw(8, 5, 0.5, emEdges), EllipseDrawn);
    // The half-height is 6, hence 13 entries: entry 0 is the right edge of row 6, entry 12 that of
    // row -6.
    EXPECT_EQ(Entries(c, 13), (std::vector<std::int32_t>{4, 6, 7, 7, 7, 7, 7, 6, 5, 4, 3, 2, -1}));
    EXPECT_TRUE(std::all_of(c.edges.begin() + 13, c.edges.end(),
                            [](std::int32_t e) { return e == NoEdge; }));
    EXPECT_EQ(c.NonZero(), 0);
}

TEST(PlotModes, FillPaintsEachRowBetweenMirroredEdges) {
    Canvas c;
    EXPECT_EQ(c.Draw(8, 5, 0.5, emFill), EllipseDrawn);
    EXPECT_EQ(Entries(c, 13), (std::vector<std::int32_t>{4, 6, 7, 7, 7, 7, 7, 6, 5, 4, 3, 2, -1}));
    EXPECT_EQ(c.NonZero(), 141);
    // A row's left end is the negated right edge of the opposite row. Row 6 runs from -(-1) = 1 to
    // 4, and row -6 from -4 to -1.
    const std::pair<int, int> spans[13] = {{1, 4},  {-2, 6}, {-3, 7}, {-4, 7}, {-5, 7},
                                           {-6, 7}, {-7, 7}, {-7, 6}, {-7, 5}, {-7, 4},
                                           {-7, 3}, {-6, 2}, {-4, -1}};
    for (int k = 0; k < 13; ++k) EXPECT_EQ(c.Span(6 - k), spans[k]) << "row " << 6 - k;
}

TEST(PlotModes, FillOfACircle) {
    Canvas c;
    c.Draw(5, 5, 0, emFill);
    EXPECT_EQ(Entries(c, 11), (std::vector<std::int32_t>{2, 4, 4, 5, 5, 5, 5, 5, 4, 4, 2}));
    EXPECT_EQ(c.NonZero(), 101);
    // The circle's table is symmetric, so a width is twice the edge plus one: edge 2 gives 5, edge
    // 5 gives 11.
    const int widths[11] = {5, 9, 9, 11, 11, 11, 11, 11, 9, 9, 5};
    for (int k = 0; k < 11; ++k) {
        const auto [first, last] = c.Span(5 - k);
        EXPECT_EQ(last - first + 1, widths[k]) << "row " << 5 - k;
    }
}

TEST(PlotModes, FillWithoutABottomEdgeSkipsTheTopRowAndStopsAtTheBottom) {
    Canvas c;
    c.Draw(40, 3, QuarterTurn, emFill);
    // Entry 80 is row -40, the bottom one. Row 40 takes its left end from it and is skipped, while
    // row -40 has no right edge, which ends the fill.
    EXPECT_EQ(c.edges[80], NoEdge);
    EXPECT_EQ(c.NonZero(), 465);
    EXPECT_EQ(c.Span(40), (std::pair<int, int>{1, 0}));
    EXPECT_EQ(c.Span(-40), (std::pair<int, int>{1, 0}));
    // An empty row would return first = 1, so any other value shows that the row was painted.
    EXPECT_NE(c.Span(39).first, 1);
    EXPECT_NE(c.Span(-39).first, 1);
}

TEST(PlotModes, SetAndXorOutlines) {
    Canvas set, xored;
    EXPECT_EQ(set.Draw(8, 5, 0.5, emSet), EllipseDrawn);
    // The outline has 36 distinct pixels; emXor leaves 34 because two of them are toggled back.
    EXPECT_EQ(set.NonZero(), 36);
    EXPECT_EQ(xored.Draw(8, 5, 0.5, emXor), EllipseDrawn);
    // P0 and P4 are plotted twice and cancel; everything else is toggled once.
    EXPECT_EQ(xored.NonZero(), 34);
    EXPECT_EQ(xored.bitmap.At(Centre + 3, Centre + 6), 0);
    EXPECT_EQ(xored.bitmap.At(Centre - 3, Centre - 6), 0);
    EXPECT_EQ(set.bitmap.At(Centre + 3, Centre + 6), 0x5A);
    // Only the colour's low byte reaches the pixels.
    Canvas high;
    high.Draw(8, 5, 0.5, emSet, 0x1234);
    EXPECT_EQ(high.bitmap.At(Centre + 3, Centre + 6), 0x34);
}

TEST(PlotModes, SmallestEllipses) {
    Canvas ring, dot;
    EXPECT_EQ(ring.Draw(1, 1, 0, emSet), EllipseDrawn);
    EXPECT_EQ(ring.NonZero(), 8);
    EXPECT_EQ(ring.bitmap.At(Centre, Centre), 0);
    // An ellipse this small counts as drawn although it sets no pixel and records no edge. The
    // canvas is shared by the modes, so each must leave it blank.
    for (EllipseMode mode : {emSet, emXor, emEdges, emFill}) {
        EXPECT_EQ(dot.Draw(0.5, 0.5, 0, mode), EllipseDrawn);
        EXPECT_EQ(dot.NonZero(), 0);
        EXPECT_EQ(dot.edges[0], NoEdge);
    }
}

TEST(PlotModes, MinorAxisLongerThanMajorIsRefusedUntouched) {
    for (EllipseMode mode : {emSet, emXor, emEdges, emFill}) {
        Canvas c;
        EXPECT_EQ(c.Draw(20, 40, 0.3, mode), EllipseRefused);
        EXPECT_EQ(c.NonZero(), 0);
        EXPECT_TRUE(std::all_of(c.edges.begin(), c.edges.end(),
                                [](std::int32_t e) { return e == NoEdge; }));
    }
}

TEST(PlotModes, ModeOutsideTheTableOrMissingEdgeTableIsRefusedBeforeDrawing) {
    RowBitmap bitmap(64, 64);
    // The value 4 lies just past the four modes.
    EXPECT_THROW(
        DrawEllipse(bitmap.Rows(), 8, 5, 0.5, 32, 32, 1, static_cast<EllipseMode>(4), nullptr),
        Exception);
    EXPECT_THROW(DrawEllipse(bitmap.Rows(), 8, 5, 0.5, 32, 32, 1, emFill, nullptr), Exception);
    // Both calls used the same bitmap, so this one check covers them both: each must throw before
    // its first write.
    EXPECT_TRUE(std::all_of(bitmap.Pixels().begin(), bitmap.Pixels().end(),
                            [](std::uint8_t v) { return v == 0; }));
}

} // namespace
