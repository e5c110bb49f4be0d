// The drawing behind the public calls, without their checks or floating-point scope: for callers
// that have checked the arguments already and hold a FpuScope (Draw, DrawList's threads), so
// that an ellipse pays for neither twice.
#pragma once

#include <ovantra/ovantra.h>

namespace ovantra::detail {

// Preconditions: the image, the ellipse and every colour pass the checks of the public calls,
// and the ops suit T; the calling thread holds a FpuScope. Nothing is checked here.
template <class T>
void FillAs(const BasicImageRef<T>& image, const Ellipse& e, const BasicColour<T>& colour, Op op);
template <class T>
void OutlineAs(const BasicImageRef<T>& image, const Ellipse& e, const BasicColour<T>& colour,
               Op op);
template <class T>
void FillOutlinedAs(const BasicImageRef<T>& image, const Ellipse& e, const BasicColour<T>& fill,
                    const BasicColour<T>& outline, Op op);

// Draw's order: fill and outline (one trace when both are given), orFill, xorOutline.
template <class T>
void PaintAs(const BasicImageRef<T>& image, const Ellipse& e, const BasicPaint<T>& paint) {
    if (paint.fill && paint.outline)
        FillOutlinedAs(image, e, *paint.fill, *paint.outline, Op::Set);
    else if (paint.fill)
        FillAs(image, e, *paint.fill, Op::Set);
    else if (paint.outline)
        OutlineAs(image, e, *paint.outline, Op::Set);
    if (paint.orFill) FillAs(image, e, *paint.orFill, Op::Or);
    if (paint.xorOutline) OutlineAs(image, e, *paint.xorOutline, Op::Xor);
}

// Draw's checks but the image's: the ellipse, each colour given (image.channels values) and the
// ops it asks for. Throws Error naming function and the field ("ellipse.a", "paint.fill").
template <class T>
void CheckEllipseAndPaint(const char* function, const BasicImageRef<T>& image, const Ellipse& e,
                          const BasicPaint<T>& paint);

} // namespace ovantra::detail
