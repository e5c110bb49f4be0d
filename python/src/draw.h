// Drawing one list row into an image argument: straight through the library when the array's
// columns are adjacent bytes, through a scratch mask otherwise.
#pragma once

#include "image_arg.h"
#include "list_row.h"

namespace ovantra_python {

// Throws ovantra::Error, exactly as drawing would, for a row the library refuses, without
// writing anything.
void CheckRow(const ListRow& row);

// Draws row into image; row must have passed CheckRow. Needs no Python state, so it may run
// without the GIL.
void DrawRow(const ImageArg& image, const ListRow& row);

} // namespace ovantra_python
