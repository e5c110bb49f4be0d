// The rule of a painted ellipse, shared by Draw and DrawList's threads, and its checks.
#pragma once

#include <ovantra/ovantra.h>

namespace ovantra::detail {

// Draw's order: fill and outline (one trace when both are given), orFill, xorOutline, through
// the public calls, so that the pixels are Draw's by construction. Preconditions: the arguments
// pass the checks of CheckImage and CheckEllipseAndPaint; the calls check them again.
template <class T>
void PaintAs(const BasicImageRef<T>& image, const Ellipse& e, const BasicPaint<T>& paint) {
    if (paint.fill && paint.outline)
        FillOutlined<T>(image, e, *paint.fill, *paint.outline);
    else if (paint.fill)
        Fill<T>(image, e, *paint.fill);
    else if (paint.outline)
        Outline<T>(image, e, *paint.outline);
    if (paint.orFill) Fill<T>(image, e, *paint.orFill, Op::Or);
    if (paint.xorOutline) OutlineXor<T>(image, e, *paint.xorOutline);
}

// Draw's checks but the image's: the ellipse, each colour given (image.channels values) and the
// ops it asks for. Throws Error naming function and the field ("ellipse.a", "paint.fill").
// The colours given (image.channels values each) and the ops they ask for, fields named
// "paint.fill" and so on.
template <class T>
void CheckPaint(const char* function, const BasicImageRef<T>& image, const BasicPaint<T>& paint);

template <class T>
void CheckEllipseAndPaint(const char* function, const BasicImageRef<T>& image, const Ellipse& e,
                          const BasicPaint<T>& paint);

} // namespace ovantra::detail
