#include "ellipse_setup.h"

#include "fpu/extended.h"
#include "fpu/fpu.h"
#include "fpu/sine_cosine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

using ld = Extended;

constexpr double Pi = 0x1.921fb54442d18p+1; // the double nearest pi

// Beyond this many half turns the normalisation would spin for long and its repeated
// subtractions would carry no meaningful rounding anyway.
constexpr double ExactHalfTurns = 1024.0;

// Fault checkpoints. The fast pass runs the set-up without looking at the flags, which costs
// nothing; only when it ends with a fault pending is the set-up run again with a check after
// every operation that can fault, so that the exception names the first fault, as a trap would.
struct NoChecks {
    static void Check() {}
};
struct CheckEachStep {
    static void Check() { RaiseFpuFault(); }
};

// Nearest int32, ties to even; a value outside int32 is an invalid operation, as the FPU's
// integer store makes it. (-INT32_MAX keeps every key point's mirror representable.)
template <class Checks> std::int32_t RoundToInt(ld v) {
    const std::int64_t r = RoundToInt64(v);
    if (r < -INT32_MAX || r > INT32_MAX) {
        RaiseFpuFaults(FpuInvalid);
        Checks::Check();
        return 0;
    }
    return static_cast<std::int32_t>(r);
}

// The slope point where the outward normal is along (1, q)-ish: the point (q s, s) of the form
// with x = q y, scaled onto the ellipse.
template <class Checks> ld SlopePointY(const EllipseGeometry& g, ld q) {
    const ld denominator = (((q * q) * g.A) + (static_cast<ld>(g.B2) * q)) + g.C;
    const ld ratio = g.F / denominator;
    Checks::Check();
    const ld s = Sqrt(-ratio);
    Checks::Check();
    return s;
}

// The slope point when its line x = q y is the x axis itself (q's denominator is zero, the
// point where the tangent slope is +-1 lies at y = 0): the limit of the general formula as q
// grows, x = +-sqrt(-F / A) with q's sign, y = 0.
template <class Checks>
std::pair<ld, ld> SlopePointOnXAxis(const EllipseGeometry& g, bool negative) {
    const ld ratio = g.F / static_cast<ld>(g.A);
    Checks::Check();
    const ld x = Sqrt(-ratio);
    Checks::Check();
    return {negative ? -x : x, 0};
}

// Of the two mirror candidates (x, s) and (-x, -s), keep the one clockwise of the top point by
// less than half a turn.
EllipsePoint OnTracedHalf(const EllipseGeometry& g, ld x, ld s, EllipsePoint p) {
    const double side = static_cast<double>((x * g.y0) - (s * g.x0));
    return std::signbit(side) ? EllipsePoint{-p.x, -p.y} : p;
}

template <class Checks> EllipseGeometry Compute(double a, double b, double angle) {
    EllipseGeometry g{};
    const ld theta = NormaliseAngle(angle);

    const ld a2 = static_cast<ld>(a) * a;
    Checks::Check();
    const ld r = Sqrt(a2 - static_cast<ld>(b) * b);
    Checks::Check();
    const SineCosine sc = CorrectlyRoundedSinCos(PartsOf(theta));
    const ld sinTheta = ExtendedOfParts(sc.sine), cosTheta = ExtendedOfParts(sc.cosine);
    const ld t = cosTheta * r;
    const ld u = sinTheta * r;
    const ld minusTU = -(t * u);
    g.B = static_cast<double>(minusTU);
    g.B2 = static_cast<double>(2 * minusTU);
    const ld t2 = t * t;
    const ld u2 = u * u;
    const ld Ae = a2 - t2;
    g.A = static_cast<double>(Ae);
    g.A2 = static_cast<double>(2 * Ae);
    const ld Ce = a2 - u2;
    g.C = static_cast<double>(Ce);
    g.C2 = static_cast<double>(2 * Ce);
    g.F = static_cast<double>(a2 * (t2 - Ce));
    Checks::Check();

    // P0, the top point.
    const ld sA = Sqrt(static_cast<ld>(g.A));
    Checks::Check();
    g.y0 = static_cast<double>(sA);
    g.h = RoundToInt<Checks>(sA);
    const ld x0e = -((sA / g.A) * g.B);
    Checks::Check();
    g.x0 = static_cast<double>(x0e);
    g.p[0] = {RoundToInt<Checks>(x0e), g.h};

    // P1, tangent slope -1: x = q1 y, q1 = (C - B) / (A - B).
    const ld n1 = static_cast<ld>(g.C) - g.B, d1 = static_cast<ld>(g.A) - g.B;
    ld x1, s1;
    if (d1 == 0) {
        std::tie(x1, s1) = SlopePointOnXAxis<Checks>(g, SignBit(n1) != SignBit(d1));
    } else {
        const ld q1 = n1 / d1;
        Checks::Check();
        s1 = SlopePointY<Checks>(g, q1);
        x1 = q1 * s1;
    }
    g.p[1] = OnTracedHalf(g, x1, s1, {RoundToInt<Checks>(x1), RoundToInt<Checks>(s1)});

    // P2, the rightmost point.
    const ld sC = Sqrt(static_cast<ld>(g.C));
    Checks::Check();
    const ld y2 = -((sC / g.C) * g.B);
    Checks::Check();
    g.p[2] = {RoundToInt<Checks>(sC), RoundToInt<Checks>(y2)};

    // P3, tangent slope +1: x = q3 y, q3 = -((C + B) / (A + B)).
    const ld n3 = static_cast<ld>(g.C) + g.B, d3 = static_cast<ld>(g.A) + g.B;
    ld x3, s3;
    if (d3 == 0) {
        std::tie(x3, s3) = SlopePointOnXAxis<Checks>(g, SignBit(n3) == SignBit(d3));
    } else {
        const ld q3 = -(n3 / d3);
        Checks::Check();
        s3 = SlopePointY<Checks>(g, q3);
        x3 = q3 * s3;
    }
    g.p[3] = OnTracedHalf(g, x3, s3, {RoundToInt<Checks>(x3), RoundToInt<Checks>(s3)});

    // P4, the bottom point: the mirror of P0.
    g.p[4] = {-g.p[0].x, -g.h};

    g.w = 0;
    for (const EllipsePoint& p : g.p) g.w = std::max(g.w, p.x < 0 ? -p.x : p.x);
    return g;
}

} // namespace

Extended NormaliseAngle(double angle) {
    if (std::fabs(angle) > ExactHalfTurns * Pi) angle = std::fmod(angle, Pi);
    while (std::signbit(angle)) angle = static_cast<double>(static_cast<ld>(angle) + Pi);
    ld theta = angle;
    while (theta >= Pi) theta = theta - Pi;
    return theta;
}

EllipseGeometry ComputeEllipseGeometry(double a, double b, double angle) {
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(angle)) {
        RaiseFpuFaults(FpuInvalid);
        RaiseFpuFault();
    }
    // Flags left pending by the caller's own arithmetic are not ours to report.
    if (FpuFaultPending()) ClearFpuFaults();
    EllipseGeometry g = Compute<NoChecks>(a, b, angle);
    if (FpuFaultPending()) {
        ClearFpuFaults();
        Compute<CheckEachStep>(a, b, angle);
        RaiseFpuFault(); // a fault that only the fast pass met still ends the call
    }
    return g;
}
