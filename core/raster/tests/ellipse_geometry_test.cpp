// Key points, arcs and plotted positions of the trace, against worked examples.
#include "trace_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <utility>

namespace {

using Points = std::vector<EllipsePoint>;

// Counts what reaches the bitmap when each plot is drawn with its mirror through the centre. The
// set merges repeats: the first case has 19 plots, so 38 positions, but P0 (3, 6) and P4 (-3, -6)
// are each other's mirrors and give the same two pixels, leaving 36.
std::size_t DistinctPixels(const Points& plots) {
    std::set<std::pair<int, int>> pixels;
    for (const EllipsePoint& p : plots) {
        pixels.insert({p.x, p.y});
        pixels.insert({-p.x, -p.y});
    }
    return pixels.size();
}

struct TraceCase {
    double a, b, angle;
    // P0 ... P4 run clockwise over half the curve. P4 is P0 negated, and P0's y doubles as the
    // expected half-height h.
    EllipsePoint keyPoints[5];
    // Plots strictly between neighbouring key points. In the first case 2 + 2 + 3 + 7 = 14, and
    // the five key points bring the plots to 19. Where key points coincide fewer are added: a =
    // 40, b = 3 has 78 steps but 80 plots.
    std::array<int, 4> steps;
    std::size_t plots;
    std::size_t distinct; // 0: not worked out for this case
};

const double QuarterTurn = 1.5707963267948966;
const double SixthOfHalfTurn = 0.5235987755982988;

// clang-format off
const TraceCase TraceCases[] = {
    //  a   b  angle            P0         P1         P2        P3          P4         steps per arc  plots distinct
    {8,   5,   0.5,             {{3, 6},   {6, 5},   {7, 2},   {5, -2},   {-3, -6}},  {2, 2, 3, 7},     19, 36},
    {5,   5,   0,               {{0, 5},   {4, 4},   {5, 0},   {4, -4},   {0, -5}},   {3, 3, 3, 3},     17, 32},
    {1,   1,   0,               {{0, 1},   {1, 1},   {1, 0},   {1, -1},   {0, -1}},   {0, 0, 0, 0},      5,  8},
    {0.5, 0.5, 0,               {{0, 0},   {0, 0},   {0, 0},   {0, 0},    {0, 0}},    {0, 0, 0, 0},      0,  0},
    {60,  30,  0,               {{0, 30},  {54, 13}, {60, 0},  {54, -13}, {0, -30}},  {53, 12, 12, 53}, 135,  0},
    {60,  30,  QuarterTurn,     {{0, 60},  {13, 54}, {30, 0},  {13, -54}, {0, -60}},  {12, 53, 53, 12}, 135,  0},
    {60,  30,  SixthOfHalfTurn, {{29, 40}, {50, 33}, {54, 22}, {38, -9},  {-29, -40}}, {20, 10, 30, 66}, 131, 260},
    {40,  3,   QuarterTurn,     {{0, 40},  {0, 40},  {3, 0},   {0, -40},  {0, -40}},  {0, 39, 39, 0},   80, 160},
};
// clang-format on

TEST(EllipseTrace, WorkedExamples) {
    for (const TraceCase& c : TraceCases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b << " angle=" << c.angle);
        const TraceRecord r = RecordTrace(c.a, c.b, c.angle);
        // A trace that gave up has no meaningful counts, so this ends the whole test, later cases
        // included.
        ASSERT_TRUE(r.complete);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(r.geometry.p[k], c.keyPoints[k]) << "P" << k;
        EXPECT_EQ(r.geometry.h, c.keyPoints[0].y);
        EXPECT_EQ(r.steps, c.steps);
        EXPECT_EQ(r.plots.size(), c.plots);
        if (c.distinct != 0) {
            EXPECT_EQ(DistinctPixels(r.plots), c.distinct);
        }
    }
}

TEST(EllipseTrace, CoefficientsAreRoundedOnceToDouble) {
    const EllipseGeometry g = ComputeEllipseGeometry(8, 5, 0.5);
    // These comparisons are exact, so a change in the last bit of a coefficient fails here.
    // Doubling only moves the exponent, which is why A2, B2 and C2 can be compared exactly too.
    EXPECT_EQ(g.A, 33.964105035571272);
    EXPECT_EQ(g.B, -16.408684203753982);
    EXPECT_EQ(g.C, 55.035894964428728);
    EXPECT_EQ(g.F, -1600);
    EXPECT_EQ(g.A2, 2 * g.A);
    EXPECT_EQ(g.B2, 2 * g.B);
    EXPECT_EQ(g.C2, 2 * g.C);
    EXPECT_EQ(ComputeEllipseGeometry(5, 5, 0).B, 0);
}

TEST(EllipseTrace, PlotsInTraceOrderWithClosingPlots) {
    // The key points sit at entries 0, 3, 6, 10 and 18; order matters as well as position.
    const Points expected = {{3, 6},  {4, 6},  {5, 5},   {6, 5},   {7, 4},  {7, 3},  {7, 2},
                             {7, 1},  {7, 0},  {6, -1},  {5, -2},  {4, -3}, {3, -4}, {2, -5},
                             {1, -5}, {0, -5}, {-1, -6}, {-2, -6}, {-3, -6}};
    EXPECT_EQ(RecordTrace(8, 5, 0.5).plots, expected);
}

TEST(EllipseTrace, CircleSlopePointsAndQuarterTurnSymmetry) {
    // Arc 1 turned a quarter clockwise, (x, y) -> (y, -x), is arc 3; arc 2 likewise is arc 4.
    for (int radius = 1; radius <= 120; ++radius) {
        SCOPED_TRACE(radius);
        const TraceRecord r = RecordTrace(radius, radius, 0);
        ASSERT_TRUE(r.complete);
        // The circle's slope is -1 where x = y = radius / sqrt(2); radius 5 gives 3.54, hence (4,
        // 4).
        const int diagonal = static_cast<int>(std::nearbyint(radius / std::numbers::sqrt2));
        EXPECT_EQ(r.geometry.p[1], (EllipsePoint{diagonal, diagonal}));
        for (int from : {0, 1}) {
            Points turned, target;
            // Arc from + 1 occupies the plots from arcStart[from] up to, not including,
            // arcStart[from + 1], so arcStart needs a fifth entry to end arc 4.
            for (std::size_t i = r.arcStart[from]; i < r.arcStart[from + 1]; ++i)
                turned.push_back({r.plots[i].y, -r.plots[i].x});
            target.assign(r.plots.begin() + static_cast<long>(r.arcStart[from + 2]),
                          r.plots.begin() + static_cast<long>(r.arcStart[from + 3]));
            if (from == 1 && !target.empty() && target.back() == r.geometry.p[4])
                target.pop_back(); // arc 4 alone closes with P4, which stands for P0
            EXPECT_EQ(turned, target) << "arc " << from + 1;
        }
    }
}

TEST(EllipseTrace, HalfTurnsOfTheAngleDrawTheSamePixels) {
    const std::pair<double, double> sameDrawing[] = {
        {0, std::numbers::pi}, {0, -2 * std::numbers::pi}, {-0.5, 2.641592653589793}};
    for (const auto& [first, second] : sameDrawing) {
        SCOPED_TRACE(testing::Message() << first << " vs " << second);
        // Compares the plots in sequence, so both angles must also start at the same key point,
        // which is stricter than covering equal pixels.
        EXPECT_EQ(RecordTrace(60, 30, first).plots, RecordTrace(60, 30, second).plots);
        EXPECT_EQ(RecordTrace(8, 5, first).plots, RecordTrace(8, 5, second).plots);
    }
}

} // namespace
