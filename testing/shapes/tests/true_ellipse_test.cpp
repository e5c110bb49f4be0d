/*
 * Tests TrueEllipse in three ways: its distances against a densely sampled curve, against values
 * known by hand, and its chords against its own Distance and Holds. The sampled curve comes from
 * the parametric form, so it shares no step with the search for the closest point that it checks.
 */
#include "testing/shapes/true_ellipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using shape_checks::ld;
using shape_checks::TrueEllipse;

struct Shape {
    ld a, b, theta;
};

// Points on the curve, n + 1 of them, the first repeated at the end.
std::vector<std::pair<ld, ld>> CurvePoints(const Shape& s, int n) {
    const ld c = std::cos(s.theta), sn = std::sin(s.theta);
    std::vector<std::pair<ld, ld>> points;
    for (int i = 0; i <= n; ++i) {
        const ld t = 2 * std::numbers::pi_v<ld> * i / n;
        const ld u = s.a * std::cos(t), v = s.b * std::sin(t);
        // The inverse of TrueEllipse::Frame: it turns axis coordinates by theta counter-clockwise
        // into x and y.
        points.push_back({u * c - v * sn, u * sn + v * c});
    }
    return points;
}

// The distance to the nearest of the points: never below the true distance, and above it by at
// most half the longest step between neighbouring points.
ld SampledDistance(const std::vector<std::pair<ld, ld>>& points, ld x, ld y) {
    ld best = INFINITY;
    for (const auto& [px, py] : points) best = std::min(best, std::hypot(px - x, py - y));
    return best;
}

TEST(TrueEllipse, DistanceAgreesWithASampledCurve) {
    // Covers either axis as the longer one, a circle, very thin shapes, a tiny turn and one close
    // to a quarter turn.
    const Shape shapes[] = {{10, 4, 0},    {10, 4, 0.7}, {4, 10, 0.7},       {6, 6, 2},
                            {30, 1, -1.2}, {1, 30, 3.5}, {12.5, 0.5, 1e-7L}, {7, 3, 1.5707963}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message()
                     << "a " << static_cast<double>(s.a) << " b " << static_cast<double>(s.b)
                     << " theta " << static_cast<double>(s.theta));
        const TrueEllipse e(s.a, s.b, s.theta);
        const std::vector<std::pair<ld, ld>> points = CurvePoints(s, 4000);
        // The longest gap between neighbouring samples, which sets how far SampledDistance may
        // exceed the true distance.
        ld step = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            step = std::max(step, std::hypot(points[i].first - points[i - 1].first,
                                             points[i].second - points[i - 1].second));
        // Goes past the longer axis, so the grid has points inside and outside: a longest
        // semi-axis of 10 gives -13 to 13.
        const int reach = static_cast<int>(std::max(s.a, s.b)) + 3;
        for (int y = -reach; y <= reach; y += 2)
            for (int x = -reach; x <= reach; x += 2) {
                const ld sampled = SampledDistance(points, x, y);
                const ld d = e.Distance(x, y);
                // The samples lie on the curve, so the exact distance cannot exceed theirs beyond
                // rounding; the next check bounds it from below.
                ASSERT_LE(d, sampled + 1e-12L) << x << ", " << y;
                ASSERT_GE(d, sampled - step / 2 - 1e-12L) << x << ", " << y;
            }
    }
}

TEST(TrueEllipse, ExactCases) {
    // A circle's distance is |r - 5|, whatever the turn: (-6, 8) has r = 10 and gives 5.
    const TrueEllipse circle(5, 5, 0.3);
    EXPECT_NEAR(static_cast<double>(circle.Distance(3, 4)), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(circle.Distance(0, 0)), 5, 1e-15);
    EXPECT_NEAR(static_cast<double>(circle.Distance(-6, 8)), 5, 1e-15);

    const TrueEllipse flat(10, 4, 0);
    // With theta 0 the frame leaves coordinates unchanged, so exact equality can be asked for.
    // From the centre the nearest points are the ends of the shorter axis, 4 away.
    EXPECT_EQ(flat.Distance(0, 0), 4);
    EXPECT_EQ(flat.Distance(10, 0), 0);
    EXPECT_EQ(flat.Distance(0, -4), 0);
    EXPECT_EQ(flat.Distance(13, 0), 3);
    // Turned a quarter turn counter-clockwise, y upward: the a-axis stands upright.
    const TrueEllipse upright(10, 4, std::numbers::pi_v<ld> / 2);
    // Compared with a tolerance, since pi / 2 is rounded and its cosine need not be exactly zero.
    EXPECT_NEAR(static_cast<double>(upright.Distance(0, 10)), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(upright.Distance(4, 0)), 0, 1e-15);
    // b > a: the same curve as the upright one, described the other way.
    const TrueEllipse tall(4, 10, 0);
    EXPECT_EQ(tall.Distance(0, 10), 0);
    EXPECT_EQ(tall.Distance(4, 0), 0);
    EXPECT_EQ(tall.Distance(0, 0), 4);
    EXPECT_TRUE(tall.Holds(0, 9.9L));
    EXPECT_FALSE(tall.Holds(4.1L, 0));
}

TEST(TrueEllipse, ChordEndsLieOnTheCurve) {
    for (const Shape& s : {Shape{10, 4, 0.7}, Shape{4, 10, -2}, Shape{20, 1, 0.1}}) {
        const TrueEllipse e(s.a, s.b, s.theta);
        int rows = 0;
        // The largest semi-axis is 20, so these rows include some that miss each shape, which
        // exercises the empty chord.
        for (int y = -25; y <= 25; ++y) {
            const auto [left, right] = e.Chord(y);
            if (left > right) {
                for (int x = -25; x <= 25; ++x) EXPECT_FALSE(e.Holds(x, y)) << x << ", " << y;
                continue;
            }
            ++rows;
            EXPECT_LT(e.Distance(left, y), 1e-9L) << y;
            EXPECT_LT(e.Distance(right, y), 1e-9L) << y;
            // An ellipse is convex, so the middle of a chord lies inside it.
            EXPECT_TRUE(e.Holds((left + right) / 2, y)) << y;
        }
        // Guards against passing with no chord examined. The flattest shape, 20 by 1 turned by
        // 0.1, reaches about 2.2 up and down, which gives five rows.
        EXPECT_GT(rows, 2);
    }
}

} // namespace
