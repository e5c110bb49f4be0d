// Drawing one list row into an image argument: straight through the library when the array's
// columns are adjacent bytes, through a scratch mask otherwise.
#pragma once

#include "image_arg.h"
#include "list/list_drawing.h"

namespace ovantra_python {

// Throws ovantra::Error, exactly as drawing would, for a row that the list's drawing rule
// refuses, without writing anything.
void CheckRow(const ListEllipse& row);

// Draws row into image with the list's drawing rule; row must have passed CheckRow. Needs no
// Python state, so it may run without the GIL.
void DrawRow(const ImageArg& image, const ListEllipse& row);

} // namespace ovantra_python
