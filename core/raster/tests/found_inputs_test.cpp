// Inputs on which draw_ellipse_fuzzer once failed, each with its arguments as the fuzzer decoded
// them (its seed of the same name in fuzz/corpus) and what the drawing must not do. Some were
// faults of the rasterizer, others of the reference curve that judges it; either way the input
// is where the two once disagreed.
#include "ellipse_properties.h"
#include "fpu/exceptions.h"
#include "fpu/fpu.h"
#include "raster/ellipse_setup.h"
#include "raster/raster.h"
#include "raster/row_bitmap.h"
#include "raster/thin_ellipse.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <vector>

namespace {

using ellipse_properties::Measure;
using ellipse_properties::Report;

constexpr long double Tolerance = 1e-9L; // for pixels exactly one pixel from the curve

struct FoundInput {
    const char* seed; // its file in fuzz/corpus
    double a, b, angle;
    EllipseMode mode;
    std::int32_t colour;
    std::uint8_t background;
    bool faultsPending; // the caller left the fault flags raised
};

std::ostream& operator<<(std::ostream& os, const FoundInput& in) {
    return os << in.seed << ": a=" << in.a << " b=" << in.b << " angle=" << in.angle
              << " mode=" << in.mode;
}

// clang-format off
const FoundInput Found[] = {
    // The trace lost a tip of these (seeds thin-lost-set and thin-lost-fill then), and the call
    // failed; now they are drawn by rows.
    {"thin-rows-set",  100, 1, 0.3, emSet, 255, 0, false},
    {"thin-rows-fill", 300, 2, 0.7, emFill, 255, 0, false},
    // A pixel 1e-72 off the major axis, where the reference curve's closest point rounded onto
    // its pole and put the outline far from the curve.
    {"thin-almost-flat-xor", 299, 3, 1.5055066468549409e-74, emXor, 129, 60, false},
    // The same within a hair of the axis at a less extreme angle.
    {"thin-near-axis-fill", 300, 2, 3.794707603699204e-20, emFill, 255, 0, false},
    // A negative b, which DrawEllipse uses only squared.
    {"thin-negative-b-fill", 299.00000000045657, -1.9409547038232517, -3.4694473704413654e-18,
     emFill, 511, 0, false},
    // A huge angle counts in half turns of the double nearest pi, not of pi: reduced exactly,
    // the curve lay elsewhere.
    {"thin-huge-angle-xor", 60, 2.0821270174306818e-317, -1.205454009551488e286, emXor, 249, 0,
     true},
};
// clang-format on

// The call as the fuzzer made it, on a bitmap with a margin around the measured box.
struct AsFuzzed {
    std::int32_t result;
    bool faultLeft;
    bool outsideTouched;
};

AsFuzzed DrawAsFuzzed(const FoundInput& in) {
    constexpr std::int32_t Margin = 8;
    const EllipseExtent box = MeasureEllipse(in.a, in.b, in.angle);
    RowBitmap bitmap(2 * (box.halfWidth + Margin) + 1, 2 * (box.halfHeight + Margin) + 1);
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        std::memset(bitmap.Rows()[y], in.background, static_cast<std::size_t>(bitmap.Width()));
    std::vector<std::int32_t> edges(2 * static_cast<std::size_t>(box.halfHeight) + 1, NoEdge);
    const std::int32_t cx = box.halfWidth + Margin, cy = box.halfHeight + Margin;
    if (in.faultsPending) RaiseFpuFaults(FpuFaultFlags);
    AsFuzzed out{};
    out.result =
        DrawEllipse(bitmap.Rows(), in.a, in.b, in.angle, cx, cy, in.colour, in.mode, edges.data());
    out.faultLeft = FpuFaultPending();
    SetFpuEnvironment();
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            if ((std::abs(x - cx) > box.halfWidth || std::abs(y - cy) > box.halfHeight) &&
                bitmap.At(x, y) != in.background)
                out.outsideTouched = true;
    return out;
}

TEST(FoundInputs, DrawWholeWithinAPixelOfTheCurve) {
    for (const FoundInput& in : Found) {
        SCOPED_TRACE(testing::Message() << in);
        ASSERT_TRUE(
            thin_ellipse::TraceLosesTip(in.a, in.b, ComputeEllipseGeometry(in.a, in.b, in.angle)))
            << "no longer drawn by rows";

        const AsFuzzed call = DrawAsFuzzed(in);
        EXPECT_EQ(call.result, EllipseDrawn) << "must not fail";
        EXPECT_FALSE(call.faultLeft) << "must not leave a fault flag raised";
        EXPECT_FALSE(call.outsideTouched) << "must not write outside the measured box";

        // Judged against the curve as DrawEllipse means it: b by its length, the angle reduced
        // as DrawEllipse reduces it.
        const Report r = Measure(in.a, in.b, in.angle);
        EXPECT_TRUE(r.drawn);
        EXPECT_TRUE(r.insideBox);
        EXPECT_TRUE(r.connected) << "the outline must not fall apart";
        EXPECT_LE(r.outlineDistance, 1 + Tolerance)
            << "no outline pixel may lie more than a pixel from the curve";
        EXPECT_EQ(r.xorSkipped, 0u) << "emXor must not toggle a pixel twice";
        EXPECT_TRUE(r.xorTwiceRestores);
        EXPECT_EQ(r.fillEmptyRows, 0) << "the fill must not lose a row, nor a tip";
        EXPECT_EQ(r.fillSplitRows, 0);
        EXPECT_LE(r.fillOutside, 1 + Tolerance);
        EXPECT_LE(r.missedInside, 1 + Tolerance);
        if (HasFailure()) ADD_FAILURE() << r;
    }
}

// b is used squared: the negative b of its seed draws what its length draws.
TEST(FoundInputs, ANegativeBDrawsAsItsLength) {
    const double a = 299.00000000045657, b = -1.9409547038232517, angle = -3.4694473704413654e-18;
    const EllipseExtent box = MeasureEllipse(a, b, angle);
    const EllipseExtent positive = MeasureEllipse(a, -b, angle);
    ASSERT_EQ(box.halfWidth, positive.halfWidth);
    ASSERT_EQ(box.halfHeight, positive.halfHeight);
    for (const EllipseMode mode : {emSet, emFill}) {
        std::vector<std::uint8_t> drawn[2];
        for (int i = 0; i < 2; ++i) {
            RowBitmap bitmap(2 * box.halfWidth + 3, 2 * box.halfHeight + 3);
            std::vector<std::int32_t> edges(2 * static_cast<std::size_t>(box.halfHeight) + 1,
                                            NoEdge);
            EXPECT_EQ(DrawEllipse(bitmap.Rows(), a, i == 0 ? b : -b, angle, box.halfWidth + 1,
                                  box.halfHeight + 1, 7, mode, edges.data()),
                      EllipseDrawn);
            drawn[i] = bitmap.Pixels();
        }
        EXPECT_EQ(drawn[0], drawn[1]) << "mode " << mode;
    }
}

} // namespace
