// Ellipses too thin for the midpoint trace: they are drawn whole, and every drawing keeps the
// properties that callers rely on, checked against the true curve rather than against output
// taken from the code.
#include "ellipse_properties.h"
#include "raster/edge_table.h"
#include "raster/ellipse_setup.h"
#include "raster/plot_routines.h"
#include "raster/raster.h"
#include "raster/row_bitmap.h"
#include "raster/thin_ellipse.h"
#include "trace_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <set>
#include <utility>

namespace {

using ellipse_properties::Measure;
using ellipse_properties::Report;

constexpr long double Tolerance = 1e-9L; // for pixels exactly one pixel from the curve

struct Shape {
    double a, b, angle;
};

std::ostream& operator<<(std::ostream& os, const Shape& s) {
    return os << "a=" << s.a << " b=" << s.b << " angle=" << s.angle;
}

bool TakesRowPath(const Shape& s) {
    return thin_ellipse::TraceLosesTip(s.a, s.b, ComputeEllipseGeometry(s.a, s.b, s.angle));
}

// What a traced ellipse keeps. One thin enough to be dry-run (b^2 < a / 4) keeps its pixels
// exactly as they always were, even where a sharp tip puts one a little more than a pixel from
// the curve or leaves a tip pixel beside the fill; the other properties hold for every trace.
void ExpectTracedProperties(const Shape& s, const Report& r) {
    EXPECT_TRUE(r.drawn);
    EXPECT_TRUE(r.insideBox);
    EXPECT_TRUE(r.connected);
    EXPECT_TRUE(r.xorTwiceRestores);
    EXPECT_TRUE(r.xorOnlyOutline);
    EXPECT_EQ(r.fillSplitRows, 0);
    EXPECT_LE(r.missedInside, 1 + Tolerance);
    EXPECT_EQ(r.bothEmptyRows, 0);
    if (s.b * s.b >= s.a / 4) {
        EXPECT_LE(r.outlineDistance, 1 + Tolerance);
        EXPECT_LE(r.fillOutside, 1 + Tolerance);
        EXPECT_EQ(r.bothSplitRows, 0);
    }
    if (s.b * s.b >= s.a) {
        EXPECT_EQ(r.looseEnds, 0);
    }
}

// What the row path promises: all of the above for every shape, and on top every pixel plotted
// once, every row filled in one run that the recorded edges describe, and the outline inside the
// fill. Loose ends only where the tip is sharper than a pixel.
void ExpectRowPathProperties(const Shape& s, const Report& r) {
    EXPECT_TRUE(r.drawn);
    EXPECT_TRUE(r.insideBox);
    EXPECT_TRUE(r.connected);
    EXPECT_LE(r.outlineDistance, 1 + Tolerance);
    if (s.b * s.b >= s.a) {
        EXPECT_EQ(r.looseEnds, 0);
    }
    EXPECT_EQ(r.xorSkipped, 0u);
    EXPECT_TRUE(r.xorTwiceRestores);
    EXPECT_TRUE(r.xorOnlyOutline);
    EXPECT_EQ(r.fillEmptyRows, 0);
    EXPECT_EQ(r.fillSplitRows, 0);
    EXPECT_LE(r.fillOutside, 1 + Tolerance);
    EXPECT_LE(r.missedInside, 1 + Tolerance);
    EXPECT_TRUE(r.edgesAreFillEnds);
    EXPECT_EQ(r.bothEmptyRows, 0);
    EXPECT_EQ(r.bothSplitRows, 0);
}

TEST(ThinEllipse, EveryThinCaseIsDrawnWhole) {
    const Shape cases[] = {
        {299, 3, 0},
        {299, 3, -0.0266},
        {200, 2, 0},
        {100, 1, 0.3},
        {300, 2, 0.7},
        {4000, 8, 0},
        {4000, 8, 0.5},
        {8191, 1, 0},
        {20, 1, 0.05235987755982988}, // 3 degrees
        {20, 1, 1.5184364492350666},  // 87 degrees
        {90, 0.5, 0.5},
        {50, 0.05, std::numbers::pi / 4},
        {1, 0.2, 1.3},
        {10, 5e-324, 1}, // the smallest double: a line that still passes the set-up
    };
    for (const Shape& s : cases) {
        SCOPED_TRACE(testing::Message() << s);
        ASSERT_TRUE(TakesRowPath(s)) << "the trace of this case no longer loses its tip";
        const Report r = Measure(s.a, s.b, s.angle);
        ExpectRowPathProperties(s, r);
        if (HasFailure()) ADD_FAILURE() << r;
    }
}

// The pixels whose centres lie inside the true ellipse or on it, row by row, found by testing
// every pixel of the box; a row without one gets the pixel nearest the curve.
std::set<std::pair<int, int>> PixelsInside(const Shape& s, EllipseExtent box) {
    const ellipse_properties::TrueEllipse e = ellipse_properties::DrawnCurve(s.a, s.b, s.angle);
    std::set<std::pair<int, int>> inside;
    for (int y = -box.halfHeight; y <= box.halfHeight; ++y) {
        int nearest = 0;
        long double nearestDistance = INFINITY;
        bool any = false;
        for (int x = -box.halfWidth; x <= box.halfWidth; ++x) {
            if (e.Holds(x, y)) {
                inside.insert({x, y});
                any = true;
            } else if (const long double d = e.Distance(x, y); d < nearestDistance) {
                nearest = x;
                nearestDistance = d;
            }
        }
        if (!any) inside.insert({nearest, y});
    }
    return inside;
}

// Lying flat, the rows of a thin ellipse overlap, so its fill is exactly the pixels inside it.
TEST(ThinEllipse, FlatThinEllipseFillsThePixelsInsideIt) {
    for (const Shape& s : {Shape{299, 3, 0}, Shape{200, 2, 0}, Shape{299, 3, std::numbers::pi}}) {
        SCOPED_TRACE(testing::Message() << s);
        const EllipseExtent box = MeasureEllipse(s.a, s.b, s.angle);
        EXPECT_EQ(box.halfWidth, static_cast<int>(s.a));
        EXPECT_EQ(box.halfHeight, static_cast<int>(s.b));
        const int width = 2 * box.halfWidth + 1, height = 2 * box.halfHeight + 1;
        RowBitmap bitmap(width, height);
        std::vector<std::int32_t> edges(static_cast<std::size_t>(height), NoEdge);
        ASSERT_EQ(DrawEllipse(bitmap.Rows(), s.a, s.b, s.angle, box.halfWidth, box.halfHeight, 1,
                              emFill, edges.data()),
                  EllipseDrawn);
        std::set<std::pair<int, int>> filled;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (bitmap.At(x, y) != 0) filled.insert({x - box.halfWidth, y - box.halfHeight});
        EXPECT_EQ(filled, PixelsInside(s, box));
    }
}

// A random ellipse: log-uniform a, and b from b^2 / a (thin, a up to 2000) or from b / a
// (ordinary, a up to 300).
Shape RandomShape(std::mt19937_64& random, bool thin) {
    auto uniform = [&random] { return static_cast<double>(random() >> 11) * 0x1p-53; };
    const double a = std::exp(uniform() * std::log(thin ? 2000.0 : 300.0));
    double b = thin ? std::sqrt(a * std::exp(std::log(1e-4) + uniform() * std::log(0.25 / 1e-4)))
                    : a * (0.05 + 0.95 * uniform());
    if (b > a) b = a;
    return {a, b, (3 * uniform() - 1) * std::numbers::pi};
}

TEST(ThinEllipse, SeededSweepOfThinAndOrdinaryEllipses) {
    std::mt19937_64 random(20240611);
    int rowPath = 0, belowOne = 0, traced = 0;
    for (int n = 0; n < 3000; ++n) {
        const Shape s = RandomShape(random, n % 2 == 0);
        SCOPED_TRACE(testing::Message() << "n=" << n << " " << s);
        const bool byRows = TakesRowPath(s);
        const Report r = Measure(s.a, s.b, s.angle);
        if (byRows) {
            ++rowPath;
            if (s.b < 1) ++belowOne;
            ExpectRowPathProperties(s, r);
        } else {
            ++traced;
            ExpectTracedProperties(s, r);
        }
        if (HasFailure()) FAIL() << r;
    }
    // Both paths are well exercised.
    EXPECT_GT(rowPath, 500);
    EXPECT_GT(belowOne, 100);
    EXPECT_GT(traced, 1500);
}

// The row path on its own, called directly: it keeps its promises for every shape, not only the
// thin ones that DrawEllipse gives it, including no loose end when b^2 >= a.
std::int32_t DrawByRows(RowTable rows, double a, double b, double angle, std::int32_t cx,
                        std::int32_t cy, std::int32_t colour, EllipseMode mode,
                        std::int32_t* edges) {
    const EllipseGeometry g = ComputeEllipseGeometry(a, b, angle);
    const PlotContext c{rows, cx, cy, static_cast<std::uint8_t>(colour)};
    if (mode == emSet) {
        SetPixelPair plot{c};
        thin_ellipse::DrawThinEllipse(g, plot);
    } else if (mode == emXor) {
        XorPixelPair plot{c};
        thin_ellipse::DrawThinEllipse(g, plot);
    } else {
        EdgeTable table(edges, -g.h, g.h);
        auto plot = table.Record<false>();
        thin_ellipse::DrawThinEllipse(g, plot);
        if (mode == emFill)
            table.ForEachSpan([&](std::int32_t y, std::int32_t left, std::int32_t right) {
                std::memset(rows[cy + y] + cx + left, c.colour,
                            static_cast<std::size_t>(right - left) + 1);
            });
        for (std::int32_t k = 0; k <= 2 * g.h; ++k) edges[k] = std::max(edges[k], NoEdge);
    }
    return EllipseDrawn;
}

TEST(ThinEllipse, RowPathKeepsItsPropertiesForEveryShape) {
    std::mt19937_64 random(7);
    for (int n = 0; n < 600; ++n) {
        const Shape s = RandomShape(random, n % 3 == 0);
        SCOPED_TRACE(testing::Message() << "n=" << n << " " << s);
        const Report r = Measure(s.a, s.b, s.angle, DrawByRows);
        ExpectRowPathProperties(s, r);
        if (HasFailure()) FAIL() << r;
    }
}

// Whether the row path is taken is settled before anything is plotted: a thin ellipse whose
// trace completes draws exactly the trace's pixels, one whose trace is lost exactly the row
// path's, with nothing of the lost trace left.
TEST(ThinEllipse, EitherTheWholeTraceOrTheRowPathAlone) {
    std::mt19937_64 random(11);
    int lost = 0, complete = 0;
    for (int n = 0; n < 400; ++n) {
        const Shape s = RandomShape(random, true);
        SCOPED_TRACE(testing::Message() << "n=" << n << " " << s);
        const EllipseExtent box = MeasureEllipse(s.a, s.b, s.angle);
        const int width = 2 * box.halfWidth + 1, height = 2 * box.halfHeight + 1;
        RowBitmap drawn(width, height), expected(width, height);
        DrawEllipse(drawn.Rows(), s.a, s.b, s.angle, box.halfWidth, box.halfHeight, 1, emSet,
                    nullptr);
        const TraceRecord trace = RecordTrace(s.a, s.b, s.angle);
        if (trace.complete) {
            ++complete;
            for (const EllipsePoint& p : trace.plots) {
                expected.At(box.halfWidth + p.x, box.halfHeight + p.y) = 1;
                expected.At(box.halfWidth - p.x, box.halfHeight - p.y) = 1;
            }
        } else {
            ++lost;
            DrawByRows(expected.Rows(), s.a, s.b, s.angle, box.halfWidth, box.halfHeight, 1, emSet,
                       nullptr);
        }
        ASSERT_EQ(drawn.Pixels(), expected.Pixels()) << "trace complete: " << trace.complete;
    }
    EXPECT_GT(lost, 50);
    EXPECT_GT(complete, 50);
}

} // namespace
