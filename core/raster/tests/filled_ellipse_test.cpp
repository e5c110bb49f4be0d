// DrawFilledEllipse against what it stands for: DrawEllipse in emFill and then in emSet on the
// same ellipse. Pixels, edge table, result and thrown exception must all agree.
#include "demo_range.h"
#include "fpu/exceptions.h"
#include "raster/edge_table.h"
#include "raster/fill_outline.h"
#include "raster/kept_trace.h"
#include "raster/plot_routines.h"
#include "raster/raster.h"
#include "raster/row_bitmap.h"
#include "raster/thin_ellipse.h"
#include "trace_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

struct Ellipse {
    double a, b, angle;
};

std::ostream& operator<<(std::ostream& out, const Ellipse& e) {
    return out << "a=" << e.a << " b=" << e.b << " angle=" << e.angle;
}

// What one way of drawing left behind.
struct Outcome {
    std::int32_t result = -1;
    std::string thrown; // the exception's type and message, empty when none
};

// Two bitmaps and edge tables of one size, drawn the two ways and compared.
class Pair {
public:
    explicit Pair(std::int32_t side)
        : side_(side), ours_(side, side), theirs_(side, side), ourEdges_(Entries()),
          theirEdges_(Entries()) {}

    std::int32_t Side() const { return side_; }

    // Draws e centred in both bitmaps and reports the first difference, if any. Leaves both
    // bitmaps and edge tables clean for the next ellipse.
    testing::AssertionResult Compare(const Ellipse& e, std::uint8_t fill, std::uint8_t outline,
                                     Outcome* outcome = nullptr) {
        const std::int32_t c = side_ / 2;
        const Outcome ours = Run([&] {
            return DrawFilledEllipse(ours_.Rows(), e.a, e.b, e.angle, c, c, fill, outline,
                                     ourEdges_.data());
        });
        const Outcome theirs = Run([&] {
            DrawEllipse(theirs_.Rows(), e.a, e.b, e.angle, c, c, fill, emFill, theirEdges_.data());
            return DrawEllipse(theirs_.Rows(), e.a, e.b, e.angle, c, c, outline, emSet, nullptr);
        });
        testing::AssertionResult verdict = testing::AssertionSuccess();
        if (ours.result != theirs.result || ours.thrown != theirs.thrown) {
            verdict = testing::AssertionFailure() << e << ": result " << ours.result << " '"
                                                  << ours.thrown << "' where the two calls give "
                                                  << theirs.result << " '" << theirs.thrown << "'";
        } else if (ourEdges_ != theirEdges_) {
            verdict = testing::AssertionFailure() << e << ": edge tables differ";
        } else if (ours_.Pixels() != theirs_.Pixels()) {
            verdict = testing::AssertionFailure() << e << ": " << DescribeDifference();
        }
        if (outcome != nullptr) *outcome = ours;
        Clean();
        return verdict;
    }

    const std::vector<std::int32_t>& Edges() const { return ourEdges_; }
    RowBitmap& Ours() { return ours_; }

private:
    std::vector<std::int32_t> Entries() const {
        return std::vector<std::int32_t>(static_cast<std::size_t>(side_), NoEdge);
    }

    template <class Draw> static Outcome Run(Draw&& draw) {
        Outcome o;
        try {
            o.result = draw();
        } catch (const std::exception& e) {
            o.thrown = std::string(typeid(e).name()) + ": " + e.what();
        }
        return o;
    }

    std::string DescribeDifference() const {
        for (std::int32_t y = 0; y < side_; ++y)
            for (std::int32_t x = 0; x < side_; ++x)
                if (ours_.At(x, y) != theirs_.At(x, y)) {
                    return "first differing pixel at " + std::to_string(x - side_ / 2) + ", " +
                           std::to_string(y - side_ / 2) + ": " + std::to_string(ours_.At(x, y)) +
                           " instead of " + std::to_string(theirs_.At(x, y));
                }
        return "no differing pixel";
    }

    void Clean() {
        ClearBmp(ours_.Rows(), side_, side_);
        ClearBmp(theirs_.Rows(), side_, side_);
        std::fill(ourEdges_.begin(), ourEdges_.end(), NoEdge);
        std::fill(theirEdges_.begin(), theirEdges_.end(), NoEdge);
    }

    std::int32_t side_;
    RowBitmap ours_, theirs_;
    std::vector<std::int32_t> ourEdges_, theirEdges_;
};

// A bitmap that holds the ellipse's box with a margin, so that a write outside it shows.
std::int32_t SideFor(const Ellipse& e) {
    try {
        const EllipseExtent box = MeasureEllipse(e.a, e.b, e.angle);
        return (2 * std::max(box.halfWidth, box.halfHeight) + 12 + 7) / 8 * 8;
    } catch (const EMathError&) {
        return 16; // refused before drawing: both ways must throw alike
    }
}

TEST(FilledEllipse, EveryDemoEllipseDrawsWhatAFillAndAnOutlineDraw) {
    Pair pair(192); // a <= 89: the box is at most 179 pixels wide
    long compared = 0;
    ForEachDemoEllipse([&](const DemoEllipse& e) {
        const auto fill = static_cast<std::uint8_t>(1 + compared % 254);
        ASSERT_TRUE(pair.Compare({e.a, e.b, e.angle}, fill, 255 - fill));
        ++compared;
    });
    EXPECT_EQ(compared, 535500);
}

TEST(FilledEllipse, WorkedCasesAndFaultsAgree) {
    const double quarterTurn = 1.5707963267948966;
    const Ellipse cases[] = {
        {8, 5, 0.5},          // the worked example
        {5, 5, 0},            // a circle: four mirrored arcs
        {1, 1, 0},            // no arc takes a step
        {0.5, 0.5, 0},        // nothing plotted, nothing filled
        {40, 3, quarterTurn}, // arc 4 ends on P4: the fill skips the top row, stops at the bottom
        {200, 2, 0},          // the trace would lose a tip: drawn by rows
        {1500, 700, 0.3},     // more traced points than the outline keeps: traced once more
        {20, 40, 0.3},        // b > a: refused, nothing written
        {10, 0, 0},           // 0 / 0 in the set-up
        {10, 0, 2.356194490192345}, // division by zero
        {1e200, 1e200, 0},          // overflow
    };
    for (const Ellipse& e : cases) {
        Pair pair(SideFor(e));
        EXPECT_TRUE(pair.Compare(e, 0x21, 0xDE));
    }
}

TEST(FilledEllipse, RandomEllipsesAgreeAlsoWhereTheFillStopsEarlyOrTheRowsAreDrawn) {
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int stoppedEarly = 0, byRows = 0, refused = 0;
    for (int n = 0; n < 20000; ++n) {
        // Mostly press-sized, some far thinner than the demo's (b near 0 loses tips), whole and
        // fractional axes, angles over several turns either way.
        const double a = n % 3 == 0 ? std::round(3 + 120 * unit(random)) : 0.5 + 150 * unit(random);
        const double shape = unit(random);
        double b = a * shape * shape * shape;
        if (n % 5 == 0) b = std::round(b);
        if (n % 97 == 0) b = a * 1.01;
        const double angle = n % 4 == 0 ? DegreesToAngle(static_cast<int>(unit(random) * 180))
                                        : -20 + 40 * unit(random);
        const Ellipse e{a, b, angle};
        Pair pair(SideFor(e));
        Outcome outcome;
        ASSERT_TRUE(pair.Compare(e, static_cast<std::uint8_t>(1 + n % 254),
                                 static_cast<std::uint8_t>(254 - n % 254), &outcome));
        if (outcome.result == EllipseRefused) ++refused;
        if (outcome.result == EllipseDrawn &&
            thin_ellipse::TraceLosesTip(a, b, ComputeEllipseGeometry(a, b, angle)))
            ++byRows;
        if (outcome.result == EllipseDrawn) {
            const EllipseExtent box = MeasureEllipse(a, b, angle);
            // Compare() left the table clean: measure the bottom row's edge again.
            std::vector<std::int32_t> edges(static_cast<std::size_t>(2 * box.halfHeight + 1),
                                            NoEdge);
            DrawEllipse(pair.Ours().Rows(), a, b, angle, pair.Side() / 2, pair.Side() / 2, 1,
                        emEdges, edges.data());
            if (edges.back() == NoEdge) ++stoppedEarly;
        }
    }
    // The cases the comparison is meant to reach did occur.
    EXPECT_GT(stoppedEarly, 10);
    EXPECT_GT(byRows, 10);
    EXPECT_GT(refused, 10);
}

// The core keeps the points of every trace whose bound fits its buffer, without checking each
// point: the bound must hold for complete traces and for lost ones alike.
TEST(FilledEllipse, NoTracePlotsMorePointsThanItsBound) {
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < 20000; ++n) {
        // Half from the demo's range, half of any size and down to b = a / 10^4.
        DemoEllipse e = DemoSample(static_cast<std::uint32_t>(n));
        if (n % 2 == 1) {
            e.a = 0.5 + 300 * unit(random);
            e.b = e.a * std::pow(unit(random), 4);
            e.angle = -7 + 14 * unit(random);
        }
        const auto [a, b, angle] = e;
        TraceRecord r;
        try {
            r = RecordTrace(a, b, angle);
        } catch (const EMathError&) {
            continue;
        }
        ASSERT_LE(r.plots.size(), kept_trace::MostPlots(r.geometry))
            << "a=" << a << " b=" << b << " angle=" << angle << " complete=" << r.complete;
    }
}

// The outline drawn from a second trace, when the kept points run out, is the outline drawn
// from the kept points.
TEST(FilledEllipse, TracingAgainWhenThePointsRunOutDrawsTheSame) {
    constexpr std::int32_t Side = 192, C = Side / 2;
    RowBitmap kept(Side, Side), retraced(Side, Side);
    std::vector<std::int32_t> keptEdges(Side, NoEdge), retracedEdges(Side, NoEdge);
    for (std::uint32_t n = 0; n < 2000; ++n) {
        const DemoEllipse e = DemoSample(n);
        std::fill(keptEdges.begin(), keptEdges.end(), NoEdge);
        std::fill(retracedEdges.begin(), retracedEdges.end(), NoEdge);
        const EllipseGeometry g = ComputeEllipseGeometry(e.a, e.b, e.angle);
        RowTableFillOutline keptWriter{kept.Rows(), C, C, 7, 248};
        RowTableFillOutline retracedWriter{retraced.Rows(), C, C, 7, 248};
        EdgeTable keptTable(keptEdges.data(), -g.h, g.h);
        EdgeTable retracedTable(retracedEdges.data(), -g.h, g.h);
        std::vector<EllipsePoint> points(kept_trace::MostPlots(g));
        const kept_trace::KeptTrace trace(g, points.data());
        ASSERT_TRUE(trace.Complete());
        fill_outline::FillAndOutline(trace, keptTable, keptWriter);
        ASSERT_TRUE(fill_outline::FillAndOutlineTracingTwice(g, retracedTable, retracedWriter));
        ASSERT_EQ(kept.Pixels(), retraced.Pixels()) << "a=" << e.a << " b=" << e.b;
        ASSERT_EQ(keptEdges, retracedEdges);
    }
}

} // namespace
