#include "ellipse_box.h"

#include <cmath>

namespace ovantra_python {

Box EllipseBox(const ovantra::Ellipse& e) {
    const double c = std::cos(e.angle);
    const double s = std::sin(e.angle);
    const double a2 = e.a * e.a;
    const double b2 = e.b * e.b;
    // Half-extents of the true curve; the relative slack covers the rounding of this sum.
    const double slack = 1.0 + 1e-9;
    const auto halfWidth =
        static_cast<std::int64_t>(std::ceil(std::sqrt(a2 * c * c + b2 * s * s) * slack)) + 1;
    const auto halfHeight =
        static_cast<std::int64_t>(std::ceil(std::sqrt(a2 * s * s + b2 * c * c) * slack)) + 1;
    return {std::int64_t{e.cx} - halfWidth, std::int64_t{e.cy} - halfHeight,
            std::int64_t{e.cx} + halfWidth, std::int64_t{e.cy} + halfHeight};
}

} // namespace ovantra_python
