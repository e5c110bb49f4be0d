// Whether a pixel lies within a distance of the true curve (testing/shapes), for checks that ask
// it of every pixel of an outline. The exact distance takes a bisection; the distance to the
// point of the curve on the ray from the centre through the pixel bounds it from above in a
// square root, and settles most pixels. Only the others pay for the bisection, so the answer is
// the exact distance's (a distance that comes out NaN counts as near, as it always has).
#pragma once

#include "testing/shapes/true_ellipse.h"

#include <cmath>

inline bool NearCurve(const shape_checks::TrueEllipse& curve, long double x, long double y,
                      long double limit) {
    if (curve.a > 0 && curve.b > 0) {
        const auto [u, v] = curve.Frame(x, y);
        const long double su = u / curve.a, sv = v / curve.b;
        const long double s = std::sqrt(su * su + sv * sv); // the ray meets the curve at p / s
        if (s > 0 && std::isfinite(s) && std::hypot(x, y) * std::fabs(1 - 1 / s) <= limit)
            return true;
    }
    return !(curve.Distance(x, y) > limit);
}
