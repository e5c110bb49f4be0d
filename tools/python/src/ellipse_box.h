// A box that holds every pixel the library can write for an ellipse, found without drawing it:
// the Dask tiling and the scratch mask of strided views use it to skip what an ellipse cannot
// touch.
#pragma once

#include <ovantra/ovantra.h>

#include <cstdint>

namespace ovantra_python {

// Columns x0 ... x1 and rows y0 ... y1, inclusive, in image coordinates.
struct Box {
    std::int64_t x0, y0, x1, y1;
};

// The ellipse's exact axis-aligned extent, rounded outward and widened by one pixel: the
// library rounds its own extent to the nearest pixel and never writes outside it. e must have
// passed the library's checks (finite a, b and angle).
Box EllipseBox(const ovantra::Ellipse& e);

} // namespace ovantra_python
