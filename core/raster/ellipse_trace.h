// The midpoint trace of one half of an ellipse, clockwise from the top point P0 to the bottom
// point P4, handing every traced point to a plot routine. Compiled once per plot routine, so the
// plot is inlined into the step loop. The integer shadow and its bounds: docs/design.md.
#pragma once

#include "ellipse_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// A branch hint that C++17 compilers take as well as C++20's [[unlikely]].
#if defined(__GNUC__)
#define OVANTRA_UNLIKELY(condition) __builtin_expect(!!(condition), 0)
#else
#define OVANTRA_UNLIKELY(condition) (condition)
#endif

// The arcs are inlined into the trace of the whole ellipse, so that they share one call's
// register saves: on a small ellipse those cost as much as the arc's steps.
#if defined(__GNUC__)
#define OVANTRA_ARC_INLINE [[gnu::always_inline]] inline
#else
#define OVANTRA_ARC_INLINE inline
#endif

namespace ellipse_trace {

using ld = Extended;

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
template <class Real> struct ArcValues {
    Real D, U, V;
    Real sv, su, dv, du;
};
using ExactState = ArcValues<ld>;

// The start values of arc K from s, by the formulas of the decision rule; evaluated in Real, so
// that they are the recurrence's own in extended precision and an estimate of them in double.
template <int K, class Real = ld>
ArcValues<Real> StartArc(const EllipseGeometry& g, EllipsePoint s) {
    const Real A = g.A, B = g.B, C = g.C, F = g.F, A2 = g.A2, B2 = g.B2, C2 = g.C2;
    const Real xs = s.x, ys = s.y, half = 0.5;
    Real p, m;
    ArcValues<Real> st{};
    if constexpr (K == 0) {
        p = xs + 1, m = ys - half;
        st.U = (((A2 * p) + A) - B) + (B2 * ys);
        st.V = -(((p * B2) + B2) + (static_cast<Real>(s.y - 1) * C2));
        st.sv = -B2, st.su = A2, st.dv = C2, st.du = -B2;
    } else if constexpr (K == 1) {
        p = xs + half, m = ys - 1;
        st.U = -((C2 * m) + ((B2 * p) - C));
        st.V = ((m * B2) - B2) + ((p * A2) + A);
        st.sv = -B2, st.su = C2, st.dv = A2, st.du = -B2;
    } else if constexpr (K == 2) {
        p = xs - half, m = ys - 1;
        st.U = -((C2 * m) + ((B2 * p) - C));
        st.V = -(((m * B2) - B2) + ((p * A2) - A));
        st.sv = B2, st.su = C2, st.dv = A2, st.du = B2;
    } else {
        p = xs - 1, m = ys - half;
        st.U = -((B2 * m) + ((A2 * p) - A));
        st.V = -(((m * C2) - B2) + ((p * B2) - C));
        st.sv = B2, st.su = A2, st.dv = C2, st.du = B2;
    }
    st.D = ((((A * p) * p) + ((B2 * m) * p)) + ((m * m) * C)) + F;
    return st;
}

// One step of the extended-precision recurrence, as the decision rule defines it.
template <int K> void StepExact(ExactState& st, bool diagonal) {
    st.D += st.U;
    if (diagonal) {
        st.D += st.V;
        st.V += st.dv;
        st.V += st.sv;
        st.U += st.du;
        st.U += st.su;
    } else {
        st.V += st.sv;
        st.U += st.su;
    }
}
template <int K> void StepExact(ExactState& st) {
    StepExact<K>(st, SignBit(st.D) == Arcs[K].diagonalWhenInside);
}

// Decisions from integers, exactly as the extended-precision recurrence makes them.
//
// The recurrence is a chain of dependent extended additions and a sign test per step; on
// today's processors that chain, not the pixels, bounds the trace. So the loop runs a shadow of
// it in 64-bit integers: D, U, V and the increments scaled by 2^scale and rounded to integers,
// which add exactly. Let Mag bound every value the recurrence produces, and let the scale make
// Mag * 2^scale < 2^60. Measured in units of 2^-scale, the shadow starts within E0 of the
// extended values (it starts from their formulas evaluated in double precision; after a
// fall-back below, from the extended values themselves) and its increments are within 1/2 of
// theirs, so after k steps its D is within E0 (1 + 2k) + 2k^2 of what exact additions would
// give; the extended additions themselves round, by at most 2k^2 * 2^-64 * Mag in all, under
// k^2 / 8 units. So the shadow's D is within Tie = E0 (1 + 2N) + 3N^2 + 2 of the extended D for
// N at least the steps since the start. Where the shadow's |D| exceeds Tie, its sign is the
// extended D's, and D is not zero. Else the extended values are brought up to date from the
// last ones known, by running the recurrence itself over the steps since (whose decisions the
// shadow has already matched), the step is decided by them, and the shadow starts anew there
// from the extended values.
struct Shadow {
    double scale;     // 2^scale
    std::int64_t tie; // |D| <= tie: decide from the extended values
    std::int64_t A2, B2, C2;
};

// The double-precision start values lie within E0 units of the extended ones: each is a sum of
// products whose magnitudes add up to at most 2T (below), evaluated with at most nine roundings
// of 2^-53 relative, an error under 9 * 2^-53 * 2T = 2.25 * 2^-53 Mag, or 300 units; the
// extended values' own roundings and the rounding to an integer add less than one unit.
inline constexpr std::int64_t ShadowStartError = 2048;

// A tie beyond every |D| the shadow can hold: each step is decided by the extended values. Taken for
// boxes too large for the bound to be of use, and by tests that check the shadow against it.
inline constexpr std::int64_t AlwaysTie = std::int64_t{1} << 62;

// Steps per run of a long arc; see TraceArc.
inline constexpr std::int64_t TiePiece = 1024;

// The tie for up to n steps since the shadow started (n <= 2^28).
inline std::int64_t TieAfter(std::int64_t n) {
    return ShadowStartError * (1 + 2 * n) + 3 * n * n + 2;
}

// The bits of a double and back, as std::bit_cast would give them (the core keeps to C++17).
inline std::uint64_t BitsOf(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
inline double DoubleOfBits(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Mag: all values are first or second differences of Q, or Q itself, at points within the box
// widened by two pixels, so T = (|A| + |B| + |C|) (w + h + 6)^2 + |F| bounds their terms and
// 8 T bounds them with a wide margin. The set-up keeps the key points within int32, so A, |B|,
// C < 2^62 and |F| < 2^124: T stays far inside double's range.
inline Shadow MakeShadow(const EllipseGeometry& g) {
    const double reach = static_cast<double>(g.w) + static_cast<double>(g.h) + 6;
    const double T =
        (std::fabs(g.A) + std::fabs(g.B) + std::fabs(g.C)) * (reach * reach) + std::fabs(g.F);
    // 8 T < 2^e, e taken from the exponent bits; a vanishing T gives every step to the
    // extended values anyway.
    const int biased = static_cast<int>((BitsOf(8 * T) >> 52) & 0x7FF);
    const int e = std::max(biased - 1022, -900);
    Shadow sh{};
    sh.scale = DoubleOfBits(static_cast<std::uint64_t>(1023 + 60 - e) << 52);
    // Steps since the start of an arc: the major coordinate walks one way through the box.
    const std::int64_t n = 2 * std::int64_t{std::max(g.w, g.h)} + 2;
    sh.tie = n > (std::int64_t{1} << 28) ? AlwaysTie : TieAfter(n);
    sh.A2 = std::llrint(g.A2 * sh.scale);
    sh.B2 = std::llrint(g.B2 * sh.scale);
    sh.C2 = std::llrint(g.C2 * sh.scale);
    return sh;
}

// An arc's state: the extended values as last known (computed only when first needed), the steps
// taken since, and the shadow.
template <int K> struct ArcState {
    const EllipseGeometry* g;
    EllipsePoint start;
    bool exactKnown;
    ExactState exact;
    std::int64_t steps;
    std::int64_t D, U, V;
    std::int64_t startD, startU, startV; // D, U, V where the extended values were last known
    std::int64_t sv, su;                 // added after every step
    std::int64_t dv;                     // added to V as well after a diagonal step, and sv to U
    std::int64_t tie;
    double scale;
};

// The extended values are left unset until DecideExactly first needs them: zeroing the whole state
// costs more than the start values themselves on a small arc.
template <int K>
OVANTRA_ARC_INLINE ArcState<K> StartArcState(const EllipseGeometry& g, const Shadow& sh,
                                             EllipsePoint s) {
    ArcState<K> st;
    st.g = &g, st.start = s, st.exactKnown = false;
    st.steps = 0;
    const ArcValues<double> v = StartArc<K, double>(g, s);
    st.D = std::llrint(v.D * sh.scale);
    st.U = std::llrint(v.U * sh.scale);
    st.V = std::llrint(v.V * sh.scale);
    st.startD = st.D, st.startU = st.U, st.startV = st.V;
    // The increments are the doubles +-2A, +-2B, +-2C, so their shadows are those of 2A, 2B, 2C.
    // On every arc du is sv, so one register serves both in the step loop.
    if constexpr (K == 0) {
        st.sv = -sh.B2, st.su = sh.A2, st.dv = sh.C2;
    } else if constexpr (K == 1) {
        st.sv = -sh.B2, st.su = sh.C2, st.dv = sh.A2;
    } else if constexpr (K == 2) {
        st.sv = sh.B2, st.su = sh.C2, st.dv = sh.A2;
    } else {
        st.sv = sh.B2, st.su = sh.A2, st.dv = sh.C2;
    }
    st.tie = sh.tie;
    st.scale = sh.scale;
    return st;
}

// The decision where the shadow cannot tell: brings the extended values up to date, decides by them
// and restarts the shadow from them. Rare: for the demo's sizes it needs |D| within about 2^-40
// of Mag; on a large ellipse it may come after thousands of steps.
//
// The shadow decided every step since the extended values were last known, as they would have, but
// the first after a restart, which they decided themselves: so the shadow is run again from
// there beside them and decides for them from the second step on. Their compare and its branch
// no longer wait at each step on the chain of extended additions; only the additions themselves do.
template <int K> [[gnu::noinline]] bool DecideExactly(ArcState<K>& st) {
    if (!st.exactKnown) {
        st.exact = StartArc<K>(*st.g, st.start);
        st.exactKnown = true;
    }
    std::int64_t D = st.startD, U = st.startU, V = st.startV;
    for (bool first = true; st.steps > 0; --st.steps, first = false) {
        const bool diagonal =
            (first ? SignBit(st.exact.D) : D < 0) == Arcs[K].diagonalWhenInside;
        const std::int64_t mask = -static_cast<std::int64_t>(diagonal);
        D += U + (V & mask);
        V += st.sv + (st.dv & mask);
        U += st.su + (st.sv & mask);
        StepExact<K>(st.exact, diagonal);
    }
    const ld scale = st.scale;
    st.D = RoundToInt64(st.exact.D * scale);
    st.U = RoundToInt64(st.exact.U * scale);
    st.V = RoundToInt64(st.exact.V * scale);
    st.startD = st.D, st.startU = st.U, st.startV = st.V;
    return SignBit(st.exact.D);
}

// The traced positions stay inside the ellipse's box: |x| <= w, |y| <= h.
struct Box {
    std::int64_t w, h;
    Shadow shadow;
};

inline Box MakeBox(const EllipseGeometry& g) {
    return {g.w, g.h, MakeShadow(g)};
}

// Stops the compiler from regrouping a sum across this point; costs no instruction.
inline void KeepGrouping(std::int64_t& v) {
#if defined(__GNUC__)
    __asm__("" : "+r"(v));
#else
    (void)v;
#endif
}

// A plot routine that can be copied back is run from a local copy, which may keep a cursor of
// its own; any other (a closure) is called in place.
template <class Plot>
using LocalPlot = std::conditional_t<std::is_copy_assignable_v<Plot>, Plot, Plot&>;

// Runs n steps, unless a diagonal step takes the minor coordinate beyond minorLimit (counted
// in the direction of the arc's minor steps): then the run stops there, before that position is
// plotted, and returns false. The position, the shadow and the plot routine are copied into
// locals: the pixel stores may alias anything in memory, which would force reloads at every
// step. The step has no branch but the rare ones, the decision becoming a mask, and its values
// fit the registers: the major coordinate counts the steps, and du is sv.
template <int K, class Plot>
inline bool RunSteps(Plot& plotRoutine, ArcState<K>& st, std::int32_t& xRef, std::int32_t& yRef,
                     std::int64_t n, std::int64_t minorLimit, std::int64_t tie) {
    constexpr Arc arc = Arcs[K];
    LocalPlot<Plot> plot = plotRoutine;
    std::int32_t x = xRef, y = yRef;
    std::int32_t& major = arc.majorIsX ? x : y;
    std::int32_t& minor = arc.majorIsX ? y : x;
    // Both within the box, so within int32.
    const std::int32_t majorStart = major;
    const std::int32_t majorEnd = static_cast<std::int32_t>(major + arc.majorStep * n);
    const std::int32_t minorBound = static_cast<std::int32_t>(arc.minorStep * minorLimit);
    std::int64_t D = st.D, U = st.U, V = st.V;
    const std::int64_t sv = st.sv, su = st.su, dv = st.dv;
    // Steps since the extended values were known, less those of this run so far.
    std::int64_t stepsBefore = st.steps;
    auto stepsDone = [&] { return std::int64_t{major - majorStart} * arc.majorStep; };
    bool finished = true;
    while (major != majorEnd) {
        plot(x, y);
        std::int64_t inside = D >> 63; // all ones when D < 0
        // |D| <= tie, or |D| <= tie + 1 for D < 0: one more value decided exactly costs nothing.
        if (OVANTRA_UNLIKELY((D ^ inside) <= tie)) {
            st.steps = stepsBefore + stepsDone();
            inside = -static_cast<std::int64_t>(DecideExactly<K>(st));
            D = st.D, U = st.U, V = st.V;
            stepsBefore = -stepsDone();
        }
        const std::int64_t diagonal = arc.diagonalWhenInside ? inside : ~inside;
        major += arc.majorStep;
        minor += arc.minorStep * static_cast<std::int32_t>(diagonal & 1);
        // A compare and a branch never taken on a curve that is not lost: cheaper than cutting
        // the arc into runs short enough that the minor coordinate cannot pass its limit.
        if (OVANTRA_UNLIKELY(arc.minorStep > 0 ? minor > minorBound : minor < minorBound)) {
            finished = false;
            break;
        }
        // D + U does not wait for the decision; adding it first leaves two operations between
        // one step's D and the next (the barrier keeps the compiler from regrouping the sum).
        std::int64_t straight = D + U;
        KeepGrouping(straight);
        D = straight + (V & diagonal);
        V += sv + (dv & diagonal);
        U += su + (sv & diagonal);
    }
    st.D = D, st.U = U, st.V = V, st.steps = stepsBefore + stepsDone();
    xRef = x, yRef = y;
    if constexpr (!std::is_reference_v<LocalPlot<Plot>>) plotRoutine = plot;
    return finished;
}

// Traces arc K from s towards e until the position is within one pixel of e in both
// coordinates, and makes the arc's closing plot. Returns false when the stop rule can no longer
// be met or the next position would leave the box: the trace has lost the curve.
//
// The stop test is not made at every step: the major coordinate moves by exactly one per step,
// so the steps before it comes within one of e's are counted out in advance and run as one,
// cut only at the box edge. The minor coordinate only ever moves towards e's and may end one
// past it; the run checks that bound, and the box edge, at its diagonal steps.
template <int K, class Plot>
OVANTRA_ARC_INLINE bool TraceArc(const EllipseGeometry& g, const Box& box, EllipsePoint s,
                                 EllipsePoint e, std::int32_t& x, std::int32_t& y, Plot& plot) {
    constexpr Arc arc = Arcs[K];
    x = s.x, y = s.y;
    if (std::abs(std::int64_t{x}) > box.w || std::abs(std::int64_t{y}) > box.h) return false;
    ArcState<K> st = StartArcState<K>(g, box.shadow, s);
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
        if (n <= 0 || minor * arc.minorStep > minorLimit) return false;
        // The tie need only cover the steps that the shadow will have taken since it started
        // when the run ends. A long arc runs in pieces, so that its early steps, and those
        // after a restart, go to the extended values less often, and each time for fewer steps.
        n = std::min(n, TiePiece);
        const std::int64_t tie =
            st.tie == AlwaysTie ? AlwaysTie : std::min(st.tie, TieAfter(st.steps + n));
        if (!RunSteps<K>(plot, st, x, y, n, minorLimit, tie)) return false;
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

// Traces the half outline through plot, and calls arcDone(k, y) after each arc k that it
// completes, y being the row that the arc ended on. Returns false when the trace lost the curve
// (only for ellipses much thinner than b = 3 at a = 90); everything plotted until then lies in
// the box.
//
// Never inlined: a trace is long enough that a call costs nothing beside it, and the step loops
// compiled on their own keep their registers whatever the caller around them.
template <class Plot, class ArcDone>
[[gnu::noinline]] bool TraceEllipse(const EllipseGeometry& g, Plot& plot, ArcDone&& arcDone) {
    const Box box = MakeBox(g);
    std::int32_t x = 0, y = 0;
    auto arc = [&](auto k) {
        constexpr int K = decltype(k)::value;
        if (!TraceArc<K>(g, box, g.p[K], g.p[K + 1], x, y, plot)) return false;
        arcDone(K, y);
        return true;
    };
    return arc(std::integral_constant<int, 0>{}) && arc(std::integral_constant<int, 1>{}) &&
           arc(std::integral_constant<int, 2>{}) && arc(std::integral_constant<int, 3>{});
}

template <class Plot> bool TraceEllipse(const EllipseGeometry& g, Plot& plot) {
    return TraceEllipse(g, plot, [](int, std::int32_t) {});
}

} // namespace ellipse_trace
