// Drawing one list row into an image argument. Every drawing is ovantra::Draw: straight into
// the array when its columns are adjacent bytes, into a contiguous copy of the part of the
// array inside ovantra::Bounds otherwise.
#pragma once

#include "image_arg.h"
#include "list/list_ellipse.h"

#include <ovantra/ovantra.h>

namespace ovantra_python {

// The row's ellipse, its centre on the pixel that the list's rule (CentrePixel) picks. Throws
// ovantra::Error for a centre that is not finite or whose pixel is beyond the int32 range.
ovantra::Ellipse PlacedEllipse(const ListEllipse& row);

// Throws ovantra::Error, exactly as drawing would, for a row that the list's drawing rule
// refuses, without writing anything.
void CheckRow(const ListEllipse& row);

// Draws row into image with the list's drawing rule; row must have passed CheckRow. Needs no
// Python state, so it may run without the GIL. For an image that is not Direct(), the pixels
// inside the row's Bounds are read and the changed ones written back, so another thread must
// not write there meanwhile.
void DrawRow(const ImageArg& image, const ListEllipse& row);

} // namespace ovantra_python
