// Draw and Bounds: the rule of a painted ellipse, and the box that every drawing keeps to.
#include "checks.h"
#include "fpu_scope.h"
#include "painting.h"
#include "pixel_types.h"
#include "placement.h"

namespace ovantra {

namespace detail {

template <class T>
void CheckEllipseAndPaint(const char* function, const BasicImageRef<T>& image, const Ellipse& e,
                          const BasicPaint<T>& paint) {
    CheckEllipse(function, e);
    CheckPaint(function, image, paint);
}

template <class T>
void CheckPaint(const char* function, const BasicImageRef<T>& image, const BasicPaint<T>& paint) {
    if (paint.fill) CheckColour(function, "paint.fill", *paint.fill, image);
    if (paint.outline) CheckColour(function, "paint.outline", *paint.outline, image);
    if (paint.orFill) {
        CheckColour(function, "paint.orFill", *paint.orFill, image);
        CheckOp<T>(function, "paint.orFill's op", Op::Or);
    }
    if (paint.xorOutline) {
        CheckColour(function, "paint.xorOutline", *paint.xorOutline, image);
        CheckOp<T>(function, "paint.xorOutline's op", Op::Xor);
    }
}

} // namespace detail

template <class T> void Draw(BasicImageRef<T> image, const Ellipse& e, const BasicPaint<T>& paint) {
    // Every colour is checked before the first pixel, so that a refusal of the last leaves the
    // image as it was.
    detail::CheckImage("Draw", image);
    detail::CheckEllipseAndPaint("Draw", image, e, paint);
    detail::PaintAs(image, e, paint);
}

#define OVANTRA_INSTANTIATE(T)                                                                     \
    template void Draw<T>(BasicImageRef<T>, const Ellipse&, const BasicPaint<T>&);                 \
    template void detail::CheckEllipseAndPaint<T>(const char*, const BasicImageRef<T>&,            \
                                                  const Ellipse&, const BasicPaint<T>&);           \
    template void detail::CheckPaint<T>(const char*, const BasicImageRef<T>&,                      \
                                        const BasicPaint<T>&);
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
