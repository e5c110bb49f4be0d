// Set-up of the ellipse trace: the implicit form Q(x, y) = A x^2 + 2B xy + C y^2 + F of the
// ellipse, negative inside, and five key points that split the traced right-hand half into four
// arcs on which the outline's slope stays within one octant. Computed in extended precision
// (fpu/extended.h; see docs/design.md, "Exactness").
#pragma once

#include "fpu/extended.h"

#include <cstdint>

struct EllipsePoint {
    std::int32_t x;
    std::int32_t y;
    friend bool operator==(const EllipsePoint& p, const EllipsePoint& q) {
        return p.x == q.x && p.y == q.y;
    }
    friend bool operator!=(const EllipsePoint& p, const EllipsePoint& q) { return !(p == q); }
};

struct EllipseGeometry {
    // Coefficients, stored as doubles; A2, B2, C2 are exactly twice A, B, C.
    double A, B, C, F;
    double A2, B2, C2;
    // The exact top point, for telling the two mirror candidates of P1 and P3 apart.
    double x0, y0;
    // P0 top, P1 slope -1, P2 rightmost, P3 slope +1, P4 bottom (the mirror of P0).
    EllipsePoint p[5];
    std::int32_t h; // half-height: the y of P0
    std::int32_t w; // the largest |x| of the key points: the half-width of the traced box
};

// The angle brought into [0, pi) as the trace needs it, in extended precision. Rounds exactly as
// repeated half turns would, for angles within a thousand half turns of the range; larger ones
// are reduced exactly modulo the double nearest pi first, so that no angle costs more than that.
Extended NormaliseAngle(double angle);

// Coefficients and key points for finite a >= b and any finite angle. Throws EInvalidOp,
// EZeroDivide or EOverflow for the first floating-point fault met, as a trapping FPU would, and
// leaves the fault flags clear.
EllipseGeometry ComputeEllipseGeometry(double a, double b, double angle);
