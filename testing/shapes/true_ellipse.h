// The true curve of an ellipse, in extended precision: the distance of a point from it and the
// chord it cuts from a row. Nothing here comes from the rasterizer, so that what it draws can be
// judged against the curve it means.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace shape_checks {

using ld = long double;

// The s > 0 with (r0 z0 / (s + r0))^2 + (z1 / (s + 1))^2 = 1, by bisection to the last bit.
inline ld ClosestPointParameter(ld r0, ld z0, ld z1, ld g) {
    const ld n0 = r0 * z0;
    ld s0 = z1 - 1, s1 = g < 0 ? 0 : std::hypot(n0, z1) - 1, s = 0;
    for (int i = 0; i < 100000; ++i) {
        s = (s0 + s1) / 2;
        if (s == s0 || s == s1) break;
        const ld r = n0 / (s + r0), q = z1 / (s + 1);
        const ld value = r * r + q * q - 1;
        if (value > 0) {
            s0 = s;
        } else if (value < 0) {
            s1 = s;
        } else {
            break;
        }
    }
    return s;
}

// Distance from (u, v) to the axis-aligned ellipse with semi-axes e0 >= e1 > 0: the foot of the
// perpendicular found from the parameter of the normal line through the point.
inline ld DistanceToAxisEllipse(ld e0, ld e1, ld u, ld v) {
    u = std::fabs(u);
    v = std::fabs(v);
    if (v > 0) {
        if (u == 0) return std::fabs(v - e1);
        const ld z0 = u / e0, z1 = v / e1, g = z0 * z0 + z1 * z1 - 1;
        if (g == 0) return 0;
        const ld r0 = (e0 / e1) * (e0 / e1);
        const ld s = ClosestPointParameter(r0, z0, z1, g);
        const ld d = std::hypot(r0 * u / (s + r0) - u, v / (s + 1) - v);
        // Within a hair of an axis the parameter sits so close to its pole that its last bits
        // decide the foot, or it rounds onto the pole. The distance moves by at most as much as
        // the point, so the axis point's distance plus that offset bounds it, and closely.
        constexpr ld NearAxis = 1e-6L;
        const bool lost = !std::isfinite(d);
        if (!lost && u >= NearAxis && v >= NearAxis) return d;
        ld bound = lost ? std::numeric_limits<ld>::infinity() : d;
        if (lost || v < NearAxis) bound = std::min(bound, DistanceToAxisEllipse(e0, e1, u, 0) + v);
        if (lost || u < NearAxis) bound = std::min(bound, DistanceToAxisEllipse(e0, e1, 0, v) + u);
        return bound;
    }
    const ld numerator = e0 * u, denominator = e0 * e0 - e1 * e1;
    if (numerator < denominator) {
        const ld t = numerator / denominator;
        return std::hypot(e0 * t - u, e1 * std::sqrt(1 - t * t));
    }
    return std::fabs(u - e0);
}

// The ellipse centred on the origin with semi-axes a and b (either may be the larger; a negative
// one counts as its length), its a-axis turned by theta radians counter-clockwise, y upward.
// Theta is used as given: a caller whose drawing reduces the angle in its own way passes the
// reduced angle.
struct TrueEllipse {
    ld a, b, sin, cos;
    TrueEllipse(ld a_, ld b_, ld theta)
        : a(std::fabs(a_)), b(std::fabs(b_)), sin(std::sin(theta)), cos(std::cos(theta)) {}

    // Along the a-axis and along the b-axis.
    std::pair<ld, ld> Frame(ld x, ld y) const { return {x * cos + y * sin, y * cos - x * sin}; }

    ld Distance(ld x, ld y) const {
        const auto [u, v] = Frame(x, y);
        return a >= b ? DistanceToAxisEllipse(a, b, u, v) : DistanceToAxisEllipse(b, a, v, u);
    }
    // Whether (x, y) lies inside the curve or on it.
    bool Holds(ld x, ld y) const {
        const auto [u, v] = Frame(x, y);
        return (u / a) * (u / a) + (v / b) * (v / b) <= 1;
    }
    // The chord of row y, left and right; left > right when the row misses the ellipse.
    std::pair<ld, ld> Chord(ld y) const {
        const ld A = b * b * cos * cos + a * a * sin * sin;
        const ld B = (b * b - a * a) * sin * cos;
        const ld d = A - y * y;
        if (d < 0) return {1, -1};
        const ld middle = -B * y / A, half = a * b * std::sqrt(d) / A;
        return {middle - half, middle + half};
    }
};

} // namespace shape_checks
