// Draw and Bounds: the rule of a painted ellipse, and the box that every drawing keeps to.
#include "checks.h"
#include "fpu_scope.h"
#include "placement.h"

namespace ovantra {

void Draw(ImageRef image, const Ellipse& e, const Paint& paint) {
    // Every call checks the same ellipse before it writes, so a refusal comes before any pixel.
    detail::CheckImage("Draw", image);
    detail::CheckEllipse("Draw", e);
    if (paint.fill && paint.outline)
        FillOutlined(image, e, *paint.fill, *paint.outline);
    else if (paint.fill)
        Fill(image, e, *paint.fill);
    else if (paint.outline)
        Outline(image, e, *paint.outline);
    if (paint.xorOutline) OutlineXor(image, e, *paint.xorOutline);
}

Box Bounds(const Ellipse& ellipse) {
    detail::FpuScope fpu;
    detail::CheckEllipse("Bounds", ellipse);
    const detail::Oriented e = detail::Orient(ellipse);
    // The trace keeps to the box of its key points, g.w either side of the centre column and
    // g.h either side of the centre row, and reaches each of its four sides.
    const EllipseGeometry g = detail::SetUp(e);
    return {e.cx - g.w, e.cy - g.h, e.cx + g.w, e.cy + g.h};
}

} // namespace ovantra
