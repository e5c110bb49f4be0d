// Input outside the demo's range: floating-point faults, non-finite and huge values, and
// ellipses so thin that the trace would lose a tip. None of them may write outside the ellipse's
// box or hang.
#include "fpu/exceptions.h"
#include "fpu/fpu.h"
#include "raster/ellipse_setup.h"
#include "raster/raster.h"
#include "raster/row_bitmap.h"
#include "trace_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

bool AllZero(const RowBitmap& bitmap) {
    return std::all_of(bitmap.Pixels().begin(), bitmap.Pixels().end(),
                       [](std::uint8_t v) { return v == 0; });
}

struct FaultCase {
    double a, b, angle;
    const char* message;
};

TEST(EllipseGuard, SetUpFaultsThrowBeforeWritingAndLeaveACleanEnvironment) {
    const FaultCase cases[] = {
        {10, 0, 0, "Invalid floating point operation"},
        {10, 0, 0.5, "Invalid floating point operation"},
        {0, 0, 0, "Invalid floating point operation"},
        {10, 0, 2.3561944901923448, "Floating point division by zero"},
        {1e200, 1e200, 0, "Floating point overflow"},
        {1e12, 1, 0.3, "Invalid floating point operation"}, // key point beyond int32
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b << " angle=" << c.angle);
        for (EllipseMode mode : {emSet, emFill}) {
            RowBitmap bitmap(64, 64);
            std::vector<std::int32_t> edges(64, NoEdge);
            try {
                DrawEllipse(bitmap.Rows(), c.a, c.b, c.angle, 32, 32, 7, mode, edges.data());
                ADD_FAILURE() << "no exception";
            } catch (const EMathError& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
            EXPECT_FALSE(FpuFaultPending());
            EXPECT_TRUE(AllZero(bitmap));
            EXPECT_TRUE(std::all_of(edges.begin(), edges.end(),
                                    [](std::int32_t v) { return v == NoEdge; }));
            EXPECT_EQ(DrawEllipse(bitmap.Rows(), 8, 5, 0.5, 32, 32, 7, emSet, nullptr),
                      EllipseDrawn);
        }
    }
}

TEST(EllipseGuard, FaultsPendingBeforeTheCallAreNotReported) {
    RaiseFpuFaults(FpuDivideByZero);
    RowBitmap bitmap(64, 64);
    EXPECT_EQ(DrawEllipse(bitmap.Rows(), 8, 5, 0.5, 32, 32, 7, emSet, nullptr), EllipseDrawn);
}

TEST(EllipseGuard, NonFiniteArgumentsAreInvalid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double args[][3] = {{nan, 5, 0},   {10, nan, 0}, {10, 5, nan}, {inf, 5, 0},
                              {10, -inf, 0}, {10, 5, inf}, {10, 5, -inf}};
    RowBitmap bitmap(64, 64);
    for (const auto& arg : args) {
        EXPECT_THROW(DrawEllipse(bitmap.Rows(), arg[0], arg[1], arg[2], 32, 32, 7, emSet, nullptr),
                     EInvalidOp);
        EXPECT_THROW(MeasureEllipse(arg[0], arg[1], arg[2]), EInvalidOp);
    }
    EXPECT_TRUE(AllZero(bitmap));
}

// The normalisation as defined: half turns added in double, then subtracted in extended.
Extended HalfTurnsOneByOne(double angle) {
    while (std::signbit(angle))
        angle = static_cast<double>(static_cast<Extended>(angle) + std::numbers::pi);
    Extended theta = angle;
    while (theta >= std::numbers::pi) theta -= std::numbers::pi;
    return theta;
}

// The double nearest pi is PiUnits / 2^48.
constexpr std::int64_t PiUnits = 884279719003555;

// angle minus the whole multiple of pi (the double) that fmod takes away, sign kept, worked out
// exactly in whole units of 2^-48; angle must be such a whole number of units.
double ExactRemainderModPi(double angle) {
    __extension__ using Int = __int128;
    const Int units = static_cast<Int>(std::ldexp(angle, 48));
    return std::ldexp(static_cast<double>(units % PiUnits), -48);
}

TEST(EllipseGuard, AngleNormalisationStepsBelowAThousandHalfTurnsAndReducesExactlyAbove) {
    ASSERT_EQ(std::ldexp(static_cast<double>(PiUnits), -48), std::numbers::pi);

    // Below the threshold, the steps as defined. The negative rows are ones where an exact
    // reduction would round differently, so they show where the steps are replaced; the
    // positive ones would move if the subtraction were rounded to double.
    for (double angle : {-0.0, 0.0, -0.5, -7.0, -100.0, -3000.0, -3100.0, 3.2, 100.0, 3000.0})
        EXPECT_EQ(NormaliseAngle(angle), HalfTurnsOneByOne(angle)) << angle;
    for (double angle : {-100.0, -3000.0, -3100.0})
        ASSERT_NE(HalfTurnsOneByOne(angle), HalfTurnsOneByOne(ExactRemainderModPi(angle)))
            << angle << " cannot tell the two apart";

    // Above it, an exact reduction first and then the steps, so that no angle costs more than a
    // few of them; -3300 rounds differently from the steps alone.
    for (double angle : {-3300.0, 3300.0, -1e6, 1e6, 123456789.25, -9.5e15})
        EXPECT_EQ(NormaliseAngle(angle), HalfTurnsOneByOne(ExactRemainderModPi(angle))) << angle;
    ASSERT_NE(HalfTurnsOneByOne(-3300.0), HalfTurnsOneByOne(ExactRemainderModPi(-3300.0)));

    for (double angle : {1e300, -1e300, 4e9, -1e18, std::numeric_limits<double>::max()}) {
        const Extended theta = NormaliseAngle(angle);
        EXPECT_GE(theta, 0) << angle;
        EXPECT_LT(theta, std::numbers::pi) << angle;
        RowBitmap bitmap(64, 64);
        EXPECT_EQ(DrawEllipse(bitmap.Rows(), 20, 10, angle, 32, 32, 7, emSet, nullptr),
                  EllipseDrawn);
    }
}

// Draws into the middle of a bitmap with a wide margin and checks that nothing lands outside
// the box MeasureEllipse gives, nor in the edge table past entry 2h.
void ExpectConfinedToBox(double a, double b, double angle, EllipseMode mode) {
    SCOPED_TRACE(testing::Message()
                 << "a=" << a << " b=" << b << " angle=" << angle << " mode=" << mode);
    EllipseExtent box{};
    try {
        box = MeasureEllipse(a, b, angle);
    } catch (const EMathError&) {
        return; // refused before drawing; covered above
    }
    const int margin = 4;
    const int width = 2 * (box.halfWidth + margin) + 1, height = 2 * (box.halfHeight + margin) + 1;
    const int cx = width / 2, cy = height / 2;
    RowBitmap bitmap(width, height);
    std::vector<std::int32_t> edges(static_cast<std::size_t>(2 * box.halfHeight + 1 + margin),
                                    NoEdge);
    const std::int32_t result =
        DrawEllipse(bitmap.Rows(), a, b, angle, cx, cy, 9, mode, edges.data());
    EXPECT_EQ(result, EllipseDrawn);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (std::abs(x - cx) > box.halfWidth || std::abs(y - cy) > box.halfHeight) {
                ASSERT_EQ(bitmap.At(x, y), 0) << "outside the box at " << x - cx << ", " << y - cy;
            }
    for (std::size_t k = static_cast<std::size_t>(2 * box.halfHeight + 1); k < edges.size(); ++k)
        ASSERT_EQ(edges[k], NoEdge) << "edge entry " << k;
}

TEST(EllipseGuard, ThinEllipsesEndInsideTheirBox) {
    for (double a : {15.0, 50.0, 200.0, 1000.0})
        for (double b : {0.0, 0.25, 1.0, 2.0})
            for (int d = 0; d < 180; d += 7)
                for (EllipseMode mode : {emSet, emXor, emFill})
                    ExpectConfinedToBox(a, b, d * std::numbers::pi / 180, mode);
}

// The trace's own guard, which the thin-ellipse path relies on to tell a lost trace in time.
TEST(EllipseGuard, LostTraceStopsInTimeProportionalToTheAxis) {
    const TraceRecord r = RecordTrace(200, 2, 0);
    EXPECT_FALSE(r.complete);
    EXPECT_LE(r.plots.size(), 4u * (2u * 200u + 2u));
}

} // namespace
