// The caller's edge table of DrawEllipse (emEdges, emFill) and DrawFilledEllipse: what it ends
// with does not depend on what it held, nothing beyond its 2h + 1 entries is touched, and beyond
// the half-width limit its edges and the fill follow the stated rule, checked against the same
// points recorded the plain way.
#include "raster/ellipse_setup.h"
#include "raster/plot_ellipse.h"
#include "raster/raster.h"
#include "raster/row_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

namespace {

struct Shape {
    double a, b, angle;
};

std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << "a=" << s.a << " b=" << s.b << " angle=" << s.angle;
}

constexpr std::int32_t Margin = 2, Guard = 8;

// A bitmap that holds the box with a margin, and an edge table with guard entries beyond 2h.
struct Canvas {
    explicit Canvas(const Shape& s, std::int32_t preset)
        : box(MeasureEllipse(s.a, s.b, s.angle)),
          bitmap(2 * (box.halfWidth + Margin) + 1, 2 * (box.halfHeight + Margin) + 1),
          edges(2 * static_cast<std::size_t>(box.halfHeight) + 1 + Guard, preset) {}
    std::int32_t Cx() const { return box.halfWidth + Margin; }
    std::int32_t Cy() const { return box.halfHeight + Margin; }
    std::int32_t Count() const { return 2 * box.halfHeight + 1; }
    std::vector<std::int32_t> Table() const { return {edges.begin(), edges.begin() + Count()}; }

    EllipseExtent box;
    RowBitmap bitmap;
    std::vector<std::int32_t> edges;
};

enum class Call { Edges, Fill, Filled };

void Draw(Canvas& c, const Shape& s, Call call) {
    const std::int32_t result =
        call == Call::Filled ? DrawFilledEllipse(c.bitmap.Rows(), s.a, s.b, s.angle, c.Cx(), c.Cy(),
                                                 0x3C, 0xC5, c.edges.data())
                             : DrawEllipse(c.bitmap.Rows(), s.a, s.b, s.angle, c.Cx(), c.Cy(), 0x3C,
                                           call == Call::Edges ? emEdges : emFill, c.edges.data());
    ASSERT_EQ(result, EllipseDrawn);
}

TEST(RawEdges, TheTableEndsTheSameWhateverItHeld) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(0, 1);
    const std::int32_t garbage[] = {0,
                                    1,
                                    -1,
                                    std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max(),
                                    NoEdge - 1,
                                    77};
    for (int n = 0; n < 200; ++n) {
        const double a = 0.5 + 120 * unit(rng);
        const Shape s{a,
                      n % 3 == 0 ? 0.5 + std::sqrt(a / 4) * unit(rng) : 0.5 + (a - 0.5) * unit(rng),
                      -7 + 14 * unit(rng)};
        for (Call call : {Call::Edges, Call::Fill, Call::Filled}) {
            SCOPED_TRACE(testing::Message() << s << " call " << static_cast<int>(call));
            Canvas clean(s, NoEdge), dirty(s, garbage[n % std::size(garbage)]);
            const std::vector<std::int32_t> guard(dirty.edges.begin() + dirty.Count(),
                                                  dirty.edges.end());
            Draw(clean, s, call);
            Draw(dirty, s, call);
            ASSERT_EQ(dirty.Table(), clean.Table());
            ASSERT_EQ(
                std::vector<std::int32_t>(dirty.edges.begin() + dirty.Count(), dirty.edges.end()),
                guard)
                << "an entry beyond 2h changed";
            ASSERT_EQ(dirty.bitmap.Pixels(), clean.bitmap.Pixels());
        }
    }
}

// The right edge of every row that the ellipse's points reach, recorded the plain way from the
// same points (the trace's or the rows').
std::vector<std::optional<std::int32_t>> PlainEdges(const Shape& s) {
    const EllipseGeometry g = ComputeEllipseGeometry(s.a, s.b, s.angle);
    std::vector<std::optional<std::int32_t>> right(2 * static_cast<std::size_t>(g.h) + 1);
    struct Record {
        std::vector<std::optional<std::int32_t>>* right;
        std::int32_t h;
        void operator()(std::int32_t x, std::int32_t y) const {
            std::optional<std::int32_t>& e = (*right)[static_cast<std::size_t>(h - y)];
            e = std::max(e.value_or(x), x);
        }
        void Single(std::int32_t x, std::int32_t y) const { (*this)(x, y); }
    } record{&right, g.h};
    PlotEllipse(s.a, s.b, g, record,
                [&](Record&) { std::fill(right.begin(), right.end(), std::nullopt); });
    return right;
}

// Half-widths of 9999 and more: an edge at or left of NoEdge reads NoEdge, and the fill takes it
// for a missing one. The shapes are wide and low, so that their bitmaps stay small.
TEST(RawEdges, BeyondTheHalfWidthLimitEdgesAtNoEdgeReadAsMissing) {
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> unit(0, 1);
    int reached = 0;
    for (int n = 0; n < 24; ++n) {
        Shape s{9998.6 + 2500 * unit(rng), 0.5 + 30 * unit(rng), -0.003 + 0.006 * unit(rng)};
        if (n % 2 == 1) s.angle += std::numbers::pi;
        if (n % 3 == 0) s.b = 0.5 + 2 * unit(rng); // drawn by rows
        SCOPED_TRACE(testing::Message() << s);
        ASSERT_GE(MeasureEllipse(s.a, s.b, s.angle).halfWidth, EdgeHalfWidthLimit);

        const std::vector<std::optional<std::int32_t>> plain = PlainEdges(s);
        std::vector<std::int32_t> expected;
        for (const auto& e : plain) {
            expected.push_back(e && *e > NoEdge ? *e : NoEdge);
            reached += e && *e <= NoEdge;
        }
        Canvas edges(s, NoEdge);
        Draw(edges, s, Call::Edges);
        ASSERT_EQ(edges.Table(), expected);

        // The fill's rule on that table, row h - i from the mirror of entry 2h - i to entry i.
        Canvas want(s, NoEdge);
        const std::int32_t h = want.box.halfHeight;
        for (std::int32_t i = 0; i <= 2 * h; ++i) {
            const std::int32_t mirrored = expected[2 * h - i], right = expected[i];
            if (mirrored == NoEdge) continue;
            if (right == NoEdge) break;
            for (std::int32_t x = -mirrored; x <= std::max(-mirrored, right); ++x)
                want.bitmap.At(want.Cx() + x, want.Cy() + h - i) = 0x3C;
        }
        Canvas fill(s, NoEdge);
        Draw(fill, s, Call::Fill);
        ASSERT_EQ(fill.Table(), expected);
        ASSERT_EQ(fill.bitmap.Pixels(), want.bitmap.Pixels());

        // DrawFilledEllipse is still the fill and then the outline.
        DrawEllipse(want.bitmap.Rows(), s.a, s.b, s.angle, want.Cx(), want.Cy(), 0xC5, emSet,
                    nullptr);
        Canvas filled(s, NoEdge);
        Draw(filled, s, Call::Filled);
        ASSERT_EQ(filled.Table(), expected);
        ASSERT_EQ(filled.bitmap.Pixels(), want.bitmap.Pixels());
    }
    // The rule was put to work: some edges did reach NoEdge.
    EXPECT_GT(reached, 0);
}

} // namespace
