// The step loop decides by a 64-bit integer shadow of the extended-precision decision value and
// falls back to the extended values where the shadow is too close to zero to tell. Either way
// each decision must be the one the extended-precision recurrence makes: the trace is compared
// with one that decides every step by the extended values, and with the recurrence written out
// plainly.
#include "demo_range.h"
#include "fpu/exceptions.h"
#include "trace_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <type_traits>
#include <vector>

namespace {

using ld = Extended;

std::size_t FirstDifference(const std::vector<EllipsePoint>& a,
                            const std::vector<EllipsePoint>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

// The stepping loop written out plainly, one arc after the other: the start values by the
// formulas, the sign bit of D after every step, the stop test at every step. Returns no plots
// when a trace runs longer than any complete one could (the plain loop has no other guard).
std::vector<EllipsePoint> PlainTrace(const EllipseGeometry& g) {
    const ld A = g.A, B = g.B, C = g.C, F = g.F, A2 = g.A2, B2 = g.B2, C2 = g.C2;
    std::vector<EllipsePoint> plots;
    const long cap = 8L * (g.w + g.h) + 16;
    for (int k = 0; k < 4; ++k) {
        const EllipsePoint s = g.p[k], e = g.p[k + 1];
        const ld xs = s.x, ys = s.y;
        ld p, m, U, V, sv, su, dv, du;
        int dx, dy, ddx, ddy; // straight step, and the extra move of a diagonal one
        bool diagonalWhenInside;
        switch (k) {
        case 0:
            p = xs + 1, m = ys - 0.5;
            U = (((A2 * p) + A) - B) + (B2 * ys);
            V = -(((p * B2) + B2) + ((ys - 1) * C2));
            sv = -B2, su = A2, dv = C2, du = -B2;
            dx = 1, dy = 0, ddx = 0, ddy = -1, diagonalWhenInside = false;
            break;
        case 1:
            p = xs + 0.5, m = ys - 1;
            U = -((C2 * m) + ((B2 * p) - C));
            V = ((m * B2) - B2) + ((p * A2) + A);
            sv = -B2, su = C2, dv = A2, du = -B2;
            dx = 0, dy = -1, ddx = 1, ddy = 0, diagonalWhenInside = true;
            break;
        case 2:
            p = xs - 0.5, m = ys - 1;
            U = -((C2 * m) + ((B2 * p) - C));
            V = -(((m * B2) - B2) + ((p * A2) - A));
            sv = B2, su = C2, dv = A2, du = B2;
            dx = 0, dy = -1, ddx = -1, ddy = 0, diagonalWhenInside = false;
            break;
        default:
            p = xs - 1, m = ys - 0.5;
            U = -((B2 * m) + ((A2 * p) - A));
            V = -(((m * C2) - B2) + ((p * B2) - C));
            sv = B2, su = A2, dv = C2, du = B2;
            dx = -1, dy = 0, ddx = 0, ddy = -1, diagonalWhenInside = true;
            break;
        }
        ld D = ((((A * p) * p) + ((B2 * m) * p)) + ((m * m) * C)) + F;
        int x = s.x, y = s.y;
        while (std::abs(x - e.x) >= 2 || std::abs(y - e.y) >= 2) {
            if (static_cast<long>(plots.size()) > cap) return {};
            plots.push_back({x, y});
            const bool diagonal = std::signbit(static_cast<double>(D)) == diagonalWhenInside;
            x += dx, y += dy;
            D = D + U;
            if (diagonal) {
                x += ddx, y += ddy;
                D = D + V;
                V = V + dv, V = V + sv, U = U + du, U = U + su;
            } else {
                V = V + sv, U = U + su;
            }
        }
        const bool atEnd = x == e.x && y == e.y;
        if (!atEnd) plots.push_back({x, y});
        if (k == 3 && !atEnd) plots.push_back(e);
    }
    return plots;
}

// The trace as it runs against the trace with every step decided by the extended values (which
// also finds where a lost trace stops) and, for a trace that ends, against the plain loop.
testing::AssertionResult SameTrace(double a, double b, double angle) {
    TraceRecord shadow, exact;
    try {
        shadow = RecordTrace(a, b, angle, Decisions::Shadow);
    } catch (const EMathError&) {
        return testing::AssertionSuccess(); // refused in the set-up, before any decision
    }
    exact = RecordTrace(a, b, angle, Decisions::Exact);
    const std::vector<EllipsePoint> plain = PlainTrace(shadow.geometry);
    const bool agree = shadow.complete == exact.complete && shadow.plots == exact.plots &&
                       (!shadow.complete || plain.empty() || plain == shadow.plots);
    if (agree) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "a=" << a << " b=" << b << " angle=" << angle << ": " << shadow.plots.size()
           << " plots (complete " << shadow.complete << "), every step exact " << exact.plots.size()
           << " (" << exact.complete << "), plain " << plain.size()
           << ", first difference from the exact one at "
           << FirstDifference(shadow.plots, exact.plots) << ", from the plain one at "
           << FirstDifference(shadow.plots, plain);
}

TEST(ExactDecision, WhereDecisionValuesAreExactlyZero) {
    // Half-integer axes at angle 0: D is exactly zero at some steps, so the shadow cannot tell
    // and the sign bit of the extended value decides.
    const double cases[][2] = {{8.5, 8.5}, {18.5, 18.5}, {7.5, 2.5}, {25.5, 8.5}, {6.25, 2.5}};
    for (const auto& c : cases) EXPECT_TRUE(SameTrace(c[0], c[1], 0));
}

// A restart's own step was decided by the extended values; when a later tie replays it, it must
// be taken as they took it, also where their D is too small for the shadow to show its sign.
TEST(ExactDecision, AReplayTakesTheStepOfARestartAsTheExtendedValuesDidBelowTheShadowsUnit) {
    const EllipseGeometry g = ComputeEllipseGeometry(40, 20, 0.3);
    const ellipse_trace::Box box = ellipse_trace::MakeBox(g);
    auto check = [&](auto k) {
        constexpr int K = decltype(k)::value;
        for (const ld tiny : {-0x1p-200, 0x1p-200}) {
            ellipse_trace::ArcState<K> st =
                ellipse_trace::StartArcState<K>(g, box.shadow, g.p[K]);
            st.exact = ellipse_trace::StartArc<K>(g, g.p[K]);
            st.exactKnown = true;
            st.exact.D = tiny;
            st.startD = 0; // the shadow of tiny
            st.steps = 1;
            ellipse_trace::ExactState expected = st.exact;
            ellipse_trace::StepExact<K>(expected);
            ellipse_trace::DecideExactly<K>(st);
            EXPECT_TRUE(st.exact.D == expected.D && st.exact.U == expected.U &&
                        st.exact.V == expected.V)
                << "arc " << K << ", D = " << static_cast<double>(tiny);
        }
    };
    check(std::integral_constant<int, 0>{});
    check(std::integral_constant<int, 1>{});
    check(std::integral_constant<int, 2>{});
    check(std::integral_constant<int, 3>{});
}

TEST(ExactDecision, DemoSample) {
    for (std::uint32_t n = 0; n < 5000; ++n) {
        const DemoEllipse e = DemoSample(n);
        ASSERT_TRUE(SameTrace(e.a, e.b, e.angle));
    }
}

TEST(ExactDecision, RandomSizesShapesAndAnglesIncludingLostTraces) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < 3000; ++n) {
        const double a = std::exp(std::log(0.5) + unit(random) * std::log(8000.0)); // 0.5 ... 4000
        const double shape = unit(random);
        const double b = n % 7 == 0 ? std::round(a * shape) : a * shape * shape * shape;
        const double angle = -10 + 20 * unit(random);
        ASSERT_TRUE(SameTrace(a, b, angle));
    }
}

} // namespace
