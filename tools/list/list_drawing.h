// The drawing rule of an ellipse list, one line at a time. Every front end of lists (the draw
// command, and any other that takes the same lists) draws through these functions, so that a
// list means the same pixels everywhere, at either depth.
#pragma once

#include "list_ellipse.h"

#include <ovantra/ovantra.h>

#include <cstdint>

// Draws one line of a list onto image: the fill first, then the outline (FillOutlined when
// the line has both), then the bits of `or` OR-ed into the filled ellipse, then the XOR
// outline; clipped to the image. The centre goes to the nearest pixel, ties to even, whatever
// the floating-point rounding mode. The 8-bit and the 16-bit image get the same pixels.
//
// Throws ovantra::Error, before anything is written, when the centre is not finite or its
// pixel lies outside the int32 range ("cx is 3e+10, beyond the int32 range"), when a value
// is beyond what the image's pixels hold (more than 255 on an 8-bit image: "fill is 300,
// beyond 255"), and whatever the library refuses (a, b or angle), with the library's message.
void DrawListEllipse(ovantra::ImageRef image, const ListEllipse& e);
void DrawListEllipse(ovantra::BasicImageRef<std::uint16_t> image, const ListEllipse& e);

// The line as an item of ovantra::DrawList, which draws it exactly as DrawListEllipse would; T is
// std::uint8_t or std::uint16_t. Every check of DrawListEllipse happens here, with its messages
// (the library's own under the name ovantra::Draw), so that a list whose lines all convert draws
// without a refusal. Throws ovantra::Error as DrawListEllipse does.
template <class T> ovantra::ListItem<T> TraceItem(const ListEllipse& e);

// The centre's pixel as DrawListEllipse takes it; name is the field for the message.
std::int32_t CentrePixel(double v, const char* name);
