// Draw and Bounds: the rule of a painted ellipse, and the box that every drawing keeps to.
#include "checks.h"
#include "fpu_scope.h"
#include "pixel_types.h"
#include "placement.h"

namespace ovantra {

template <class T> void Draw(BasicImageRef<T> image, const Ellipse& e, const BasicPaint<T>& paint) {
    // Every call checks the same arguments before it writes; checking them all here first puts
    // a refusal of the last before the first call's pixels.
    detail::CheckImage("Draw", image);
    detail::CheckEllipse("Draw", e);
    if (paint.fill) detail::CheckColour("Draw", "paint.fill", *paint.fill, image);
    if (paint.outline) detail::CheckColour("Draw", "paint.outline", *paint.outline, image);
    if (paint.orFill) {
        detail::CheckColour("Draw", "paint.orFill", *paint.orFill, image);
        detail::CheckOp<T>("Draw", "paint.orFill's op", Op::Or);
    }
    if (paint.xorOutline) {
        detail::CheckColour("Draw", "paint.xorOutline", *paint.xorOutline, image);
        detail::CheckOp<T>("Draw", "paint.xorOutline's op", Op::Xor);
    }
    if (paint.fill && paint.outline)
        FillOutlined(image, e, *paint.fill, *paint.outline);
    else if (paint.fill)
        Fill(image, e, *paint.fill);
    else if (paint.outline)
        Outline(image, e, *paint.outline);
    if (paint.orFill) Fill(image, e, *paint.orFill, Op::Or);
    if (paint.xorOutline) OutlineXor(image, e, *paint.xorOutline);
}

#define OVANTRA_INSTANTIATE(T)                                                                     \
    template void Draw<T>(BasicImageRef<T>, const Ellipse&, const BasicPaint<T>&);
OVANTRA_FOR_EACH_PIXEL_TYPE(OVANTRA_INSTANTIATE)
#undef OVANTRA_INSTANTIATE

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
