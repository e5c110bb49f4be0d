// The exact decision of the centre rule for an ellipse whose axes lie along the image's: whether
// (n - f)^2 / ax^2 + (m - g)^2 / ay^2 <= 1, decided on the exact values, for the rare centres
// that lie too close to the curve for a rounded evaluation to tell.
#pragma once

#include <cstdint>

namespace ovantra::detail {

// n, m: integers with |n|, |m| < 2^62. f, g, ax, ay: finite doubles, ax and ay > 0.
bool ExactlyInsideAligned(std::int64_t n, double f, std::int64_t m, double g, double ax,
                          double ay);

} // namespace ovantra::detail
