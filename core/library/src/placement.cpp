#include "placement.h"

namespace ovantra::detail {

namespace {

constexpr double HalfPi = 0x1.921fb54442d18p+0; // the double nearest pi / 2

} // namespace

Oriented Orient(const Ellipse& e) {
    if (e.b > e.a) return {e.cx, e.cy, e.b, e.a, e.angle + HalfPi};
    return {e.cx, e.cy, e.a, e.b, e.angle};
}

namespace {

// Box [cx - w, cx + w] x [cy - h, cy + h] in image pixels against [0, width) x [0, height).
bool Misses(std::int32_t width, std::int32_t height, const Oriented& e, std::int64_t w,
            std::int64_t h) {
    return e.cx + w < 0 || e.cx - w >= width || e.cy + h < 0 || e.cy - h >= height;
}

} // namespace

bool SurelyOutside(std::int32_t width, std::int32_t height, const Oriented& e) {
    const std::int64_t reach = static_cast<std::int64_t>(e.a) + 1;
    return width == 0 || height == 0 || Misses(width, height, e, reach, reach);
}

Placement Place(std::int32_t width, std::int32_t height, const Oriented& e,
                const EllipseGeometry& g) {
    if (Misses(width, height, e, g.w, g.h)) return Placement::Outside;
    const bool inside =
        e.cx - g.w >= 0 && e.cx + g.w < width && e.cy - g.h >= 0 && e.cy + g.h < height;
    return inside ? Placement::Inside : Placement::Partly;
}

EllipseGeometry SetUp(const Oriented& e) {
    return ComputeEllipseGeometry(e.a, e.b, e.angle);
}

} // namespace ovantra::detail
