// The midpoint trace of one half of an ellipse, clockwise from the top point P0 to the bottom
// point P4, handing every traced point to a plot routine. Compiled once per plot routine, so the
// plot is inlined into the step loop.
#pragma once

#include "ellipse_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace ellipse_trace {

using ld = long double;

// How each arc moves. The major coordinate moves by one at every step; the minor one only on a
// diagonal step. D is the form at the midpoint between the two candidate positions; the
// candidate on the outer side of the curve is taken when D < 0.
struct Arc {
    bool majorIsX;
    int majorStep;           // +1 or -1
    int minorStep;           // +1 or -1
    bool diagonalWhenInside; // diagonal step when D < 0 (arcs 2 and 4), else when D >= 0
};

inline constexpr Arc Arcs[4] = {
    {true, +1, -1, false},  // P0 -> P1: x + 1, y - 1 on a diagonal
    {false, -1, +1, true},  // P1 -> P2: y - 1, x + 1
    {false, -1, -1, false}, // P2 -> P3: y - 1, x - 1
    {true, -1, -1, true},   // P3 -> P4: x - 1, y - 1
};

// Decision value and first differences, carried in extended precision for a whole arc. After a
// straight step V += sv and U += su; after a diagonal one V += dv, V += sv, U += du, U += su.
struct ArcState {
    ld D, U, V;
    ld sv, su, dv, du;
};

template <int K> ArcState StartArc(const EllipseGeometry& g, EllipsePoint s) {
    const ld A = g.A, B = g.B, C = g.C, F = g.F, A2 = g.A2, B2 = g.B2, C2 = g.C2;
    const ld xs = s.x, ys = s.y;
    ld p, m;
    ArcState st{};
    if constexpr (K == 0) {
        p = xs + 1, m = ys - 0.5L;
        st.U = (((A2 * p) + A) - B) + (B2 * ys);
        st.V = -(((p * B2) + B2) + (static_cast<ld>(s.y - 1) * C2));
        st.sv = -B2, st.su = A2, st.dv = C2, st.du = -B2;
    } else if constexpr (K == 1) {
        p = xs + 0.5L, m = ys - 1;
        st.U = -((C2 * m) + ((B2 * p) - C));
        st.V = ((m * B2) - B2) + ((p * A2) + A);
        st.sv = -B2, st.su = C2, st.dv = A2, st.du = -B2;
    } else if constexpr (K == 2) {
        p = xs - 0.5L, m = ys - 1;
        st.U = -((C2 * m) + ((B2 * p) - C));
        st.V = -(((m * B2) - B2) + ((p * A2) - A));
        st.sv = B2, st.su = C2, st.dv = A2, st.du = B2;
    } else {
        p = xs - 1, m = ys - 0.5L;
        st.U = -((B2 * m) + ((A2 * p) - A));
        st.V = -(((m * C2) - B2) + ((p * B2) - C));
        st.sv = B2, st.su = A2, st.dv = C2, st.du = B2;
    }
    st.D = ((((A * p) * p) + ((B2 * m) * p)) + ((m * m) * C)) + F;
    return st;
}

// The sign bit of D, which decides each step. An ordinary comparison sets the flags directly,
// where std::signbit on a long double goes through fxam and fnstsw, a stall at every step of the
// loop. Only D = +0, -0 or NaN, which no comparison tells apart, needs the sign bit itself.
inline bool SignBitSet(ld D) {
    if (std::isless(D, 0.0L)) return true;
    if (std::isgreater(D, 0.0L)) return false;
    return std::signbit(D);
}

// The traced positions stay inside the ellipse's box: |x| <= w, |y| <= h.
struct Box {
    std::int64_t w, h;
};

// A plot routine that can be copied back is run from a local copy, which may keep a cursor of
// its own; any other (a closure) is called in place.
template <class Plot>
using LocalPlot = std::conditional_t<std::is_copy_assignable_v<Plot>, Plot, Plot&>;

// Runs n steps. With MinorFrozen the minor coordinate may not move: the run stops before a
// diagonal step and returns false. The position and the plot routine are copied into locals:
// the pixel stores may alias anything in memory, which would force reloads at every step.
template <int K, bool MinorFrozen, class Plot>
inline bool RunSteps(Plot& plotRoutine, ArcState& state, std::int32_t& xRef, std::int32_t& yRef,
                     std::int64_t n) {
    constexpr Arc arc = Arcs[K];
    LocalPlot<Plot> plot = plotRoutine;
    std::int32_t x = xRef, y = yRef;
    std::int32_t& major = arc.majorIsX ? x : y;
    std::int32_t& minor = arc.majorIsX ? y : x;
    ld D = state.D, U = state.U, V = state.V;
    const ld sv = state.sv, su = state.su, dv = state.dv, du = state.du;
    bool finished = true;
    for (; n > 0; --n) {
        plot(x, y);
        const bool inside = SignBitSet(D);
        const bool diagonal = inside == arc.diagonalWhenInside;
        if (MinorFrozen && diagonal) {
            finished = false;
            break;
        }
        major += arc.majorStep;
        D += U;
        if (diagonal) {
            minor += arc.minorStep;
            D += V;
            V += dv;
            V += sv;
            U += du;
            U += su;
        } else {
            V += sv;
            U += su;
        }
    }
    state.D = D, state.U = U, state.V = V;
    xRef = x, yRef = y;
    if constexpr (!std::is_reference_v<LocalPlot<Plot>>) plotRoutine = plot;
    return finished;
}

// Traces arc K from s towards e until the position is within one pixel of e in both
// coordinates, and makes the arc's closing plot. Returns false when the stop rule can no longer
// be met or the next position would leave the box: the trace has lost the curve.
//
// The stop test is not made at every step: the major coordinate moves by exactly one per step,
// so the steps before it comes within one of e's are counted out in advance and run unchecked.
// The minor coordinate only ever moves towards e's and may end one past it; a run is cut where
// it could pass that or the box edge.
template <int K, class Plot>
bool TraceArc(const EllipseGeometry& g, const Box& box, EllipsePoint s, EllipsePoint e,
              std::int32_t& x, std::int32_t& y, Plot& plot) {
    constexpr Arc arc = Arcs[K];
    x = s.x, y = s.y;
    if (std::abs(std::int64_t{x}) > box.w || std::abs(std::int64_t{y}) > box.h) return false;
    ArcState st = StartArc<K>(g, s);
    const std::int64_t majorEnd = arc.majorIsX ? e.x : e.y;
    const std::int64_t minorEnd = arc.majorIsX ? e.y : e.x;
    const std::int64_t majorLimit = arc.majorIsX ? box.w : box.h;
    const std::int64_t minorLimit =
        std::min<std::int64_t>(arc.majorIsX ? box.h : box.w, minorEnd * arc.minorStep + 1);
    for (;;) {
        const std::int64_t major = arc.majorIsX ? x : y;
        const std::int64_t minor = arc.majorIsX ? y : x;
        const std::int64_t ahead = (majorEnd - major) * arc.majorStep;
        std::int64_t n;
        if (ahead >= 2) {
            n = ahead - 1;
        } else {
            if (ahead < -1) return false;
            if (std::abs(minor - minorEnd) < 2) break;
            n = 1;
        }
        n = std::min(n, majorLimit - major * arc.majorStep);
        if (n <= 0) return false;
        const std::int64_t minorRoom = minorLimit - minor * arc.minorStep;
        if (minorRoom <= 0) {
            if (minorRoom < 0 || !RunSteps<K, true>(plot, st, x, y, n)) return false;
        } else {
            RunSteps<K, false>(plot, st, x, y, std::min(n, minorRoom));
        }
    }
    const bool atEnd = x == e.x && y == e.y;
    if constexpr (K < 3) {
        if (!atEnd) plot(x, y);
    } else if (!atEnd) {
        plot(x, y);
        plot(e.x, e.y);
    }
    return true;
}

// Traces the half outline through plot. Returns false when the trace lost the curve (only for
// ellipses much thinner than b = 3 at a = 90); everything plotted until then lies in the box.
template <class Plot> bool TraceEllipse(const EllipseGeometry& g, Plot& plot) {
    const Box box{g.w, g.h};
    std::int32_t x = 0, y = 0;
    return TraceArc<0>(g, box, g.p[0], g.p[1], x, y, plot) &&
           TraceArc<1>(g, box, g.p[1], g.p[2], x, y, plot) &&
           TraceArc<2>(g, box, g.p[2], g.p[3], x, y, plot) &&
           TraceArc<3>(g, box, g.p[3], g.p[4], x, y, plot);
}

} // namespace ellipse_trace
