// A painted ellipse under the centre rule, shared by Draw and DrawList's threads, and its checks.
#pragma once

#include <ovantra/ovantra.h>

#include <cstdint>

namespace ovantra::detail {

// Draw's checks but the image's, and the outline's width: 0 (the fill's boundary) or a ring's.
// Throws Error naming function and the field ("ellipse.a", "width", "paint.fill").
template <class T>
void CheckCentreItem(const char* function, const BasicImageRef<T>& image,
                     const SubpixelEllipse& e, const BasicPaint<T>& paint, double width);

// Draw's order: fill (with the outline, FillOutlined, when width is 0), outline, orFill,
// xorOutline; the outlines are rings of that width when width > 0. part's pixel (0, 0) is the
// picture's (firstColumn, firstRow), and part receives exactly its pixels of the whole drawing.
// Preconditions: the arguments pass CheckImage and CheckCentreItem, the offsets are within
// 0 ... 2^31 - 1, and the calling thread holds a FpuScope.
template <class T>
void CentrePaintPart(const BasicImageRef<T>& part, std::int64_t firstColumn, std::int64_t firstRow,
                     const SubpixelEllipse& e, const BasicPaint<T>& paint, double width);

// A box that holds every pixel that CentrePaintRows may write for e and width, on an image large
// enough; {0, 0, -1, -1} when it writes none. Quicker than Bounds: not the smallest. Same
// preconditions.
Box CentreReach(const SubpixelEllipse& e, double width);

} // namespace ovantra::detail
