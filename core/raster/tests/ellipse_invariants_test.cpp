// Properties every ellipse of the demo's range keeps.
#include "demo_range.h"
#include "raster/ellipse_trace.h"
#include "raster/raster.h"
#include "raster/row_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Also folds every plotted position, in order, into one digest: any change to the set-up or the
// step loop that moves a single pixel of the demo's range changes it, on every platform, since
// the set-up's arithmetic and its sine and cosine are our own.
TEST(EllipseInvariants,
     EveryDemoTraceRunsFromTopToBottomConnectedWithinItsBoxAndPlotsTheSamePixels) {
    // The digest runs on across the whole sweep, so it depends on the order in which
    // ForEachDemoEllipse visits the ellipses as well as on the points of each trace.
    std::uint64_t digest = 14695981039346656037ull; // FNV-1a
    ForEachDemoEllipse([&](const DemoEllipse& e) {
        const EllipseGeometry g = ComputeEllipseGeometry(e.a, e.b, e.angle);
        bool first = true, connected = true, inBox = true, startsAtTop = false;
        EllipsePoint last{};
        auto plot = [&](std::int32_t x, std::int32_t y) {
            // Stays false when nothing is plotted at all, so an empty trace fails too.
            if (first) startsAtTop = EllipsePoint{x, y} == g.p[0];
            if (!first && (std::abs(x - last.x) > 1 || std::abs(y - last.y) > 1)) connected = false;
            if (std::abs(x) > g.p[2].x || std::abs(y) > g.h) inBox = false;
            first = false;
            last = {x, y};
            // Packs both coordinates into 32 bits, negative ones by wrapping: x = -1, y = 2 gives
            // -65534, hashed as 0xFFFF0002. Multiplying after each XOR makes the order of the
            // points count.
            digest = (digest ^ static_cast<std::uint32_t>(x * 65536 + y)) * 1099511628211ull;
        };
        const bool complete = ellipse_trace::TraceEllipse(g, plot);
        // The bottom point itself may be left to the mirror of the top one.
        const bool endsAtBottom =
            std::abs(last.x - g.p[4].x) <= 1 && last.y - g.p[4].y <= 1 && last.y >= g.p[4].y;
        // A failure is recorded without leaving the sweep, so the digest still covers every
        // ellipse. The end test is one-sided in y: with p[4] at (-3, -10), a last point of (-2,
        // -9) passes and (-3, -11) fails.
        if (!complete || !connected || !inBox || !startsAtTop || !endsAtBottom) {
            ADD_FAILURE() << "a=" << e.a << " b=" << e.b << " angle=" << e.angle
                          << " complete=" << complete << " connected=" << connected
                          << " inBox=" << inBox << " startsAtTop=" << startsAtTop
                          << " endsAtBottom=" << endsAtBottom;
        }
    });
    EXPECT_EQ(digest, 0x464CE7F0132B473Aull) << std::hex << digest;
}

constexpr int Side = 256, Centre = 128;

struct Drawing {
    RowBitmap bitmap{Side, Side};
    // Braces around Side and NoEdge would make a vector of just those two elements, hence the
    // explicit constructor call.
    std::vector<std::int32_t> edges = std::vector<std::int32_t>(Side, NoEdge);
    std::int32_t Draw(const DemoEllipse& e, int colour, EllipseMode mode) {
        return DrawEllipse(bitmap.Rows(), e.a, e.b, e.angle, Centre, Centre, colour, mode,
                           edges.data());
    }
};

TEST(EllipseInvariants, XorTwiceRestoresTheBitmap) {
    Drawing d;
    // Addresses the bitmap as one block from row 0, which needs the rows to lie back to back. As 7
    // is odd, each row of 256 pixels holds every byte value once.
    for (int i = 0; i < Side * Side; ++i) d.bitmap.Rows()[0][i] = static_cast<std::uint8_t>(i * 7);
    const std::vector<std::uint8_t> before = d.bitmap.Pixels();
    for (std::uint32_t n = 0; n < 2000; ++n) {
        const DemoEllipse e = DemoSample(n);
        // The bitmap is not reset between ellipses: each pair of draws must leave it as it was,
        // and the assertion ends the test at the first one that does not.
        d.Draw(e, 0xA5, emXor);
        d.Draw(e, 0xA5, emXor);
        ASSERT_EQ(d.bitmap.Pixels(), before) << "a=" << e.a << " b=" << e.b << " angle=" << e.angle;
    }
}

TEST(EllipseInvariants, FillThenOutlineStaysInsideTheBoxAndLeavesOneRunPerRow) {
    for (std::uint32_t n = 0; n < 3000; ++n) {
        const DemoEllipse e = DemoSample(n);
        SCOPED_TRACE(testing::Message() << "a=" << e.a << " b=" << e.b << " angle=" << e.angle);
        Drawing d;
        ASSERT_EQ(d.Draw(e, 1, emFill), EllipseDrawn);
        ASSERT_EQ(d.Draw(e, 2, emSet), EllipseDrawn);
        const EllipseExtent box = MeasureEllipse(e.a, e.b, e.angle);
        // Rows -h to h use entries 0 to 2h; with h = 40 these are 0 to 80, and entries 81 to 255
        // must still be NoEdge.
        for (std::int32_t k = 2 * box.halfHeight + 1; k < Side; ++k) ASSERT_EQ(d.edges[k], NoEdge);
        for (int y = 0; y < Side; ++y) {
            const bool rowInBox = std::abs(y - Centre) <= box.halfHeight;
            int runs = 0;
            for (int x = 0; x < Side; ++x) {
                const bool set = d.bitmap.At(x, y) != 0;
                if (set && (!rowInBox || std::abs(x - Centre) > box.halfWidth)) {
                    FAIL() << "pixel outside the box at " << x - Centre << ", " << y - Centre;
                }
                // Counts a run at its left end, a set pixel with a clear one or the bitmap's
                // border before it. Fill colour 1 and outline colour 2 both count as set, so a gap
                // between them would show as a second run.
                if (set && (x == 0 || d.bitmap.At(x - 1, y) == 0)) ++runs;
            }
            ASSERT_EQ(runs, rowInBox ? 1 : 0) << "row " << y - Centre;
        }
    }
}

} // namespace
