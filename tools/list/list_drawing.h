// The drawing rule of an ellipse list, one line at a time. Every front end of lists (the draw
// command, and any other that takes the same lists) draws through this function, so that a
// list means the same pixels everywhere.
#pragma once

#include "list_ellipse.h"

#include <ovantra/ovantra.h>

#include <cstdint>

// Draws one line of a list onto image: the fill first, then the outline (FillOutlined when
// the line has both), then the XOR outline; clipped to the image. The centre goes to the
// nearest pixel, ties to even, whatever the floating-point rounding mode.
//
// Throws ovantra::Error, before anything is written, when the centre is not finite or its
// pixel lies outside the int32 range ("cx is 3e+10, beyond the int32 range"), and whatever
// the library refuses (a, b or angle), with the library's message.
void DrawListEllipse(ovantra::ImageRef image, const ListEllipse& e);

// The centre's pixel as DrawListEllipse takes it; name is the field for the message.
std::int32_t CentrePixel(double v, const char* name);
