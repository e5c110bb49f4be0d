// The drawing rules of an ellipse list, one line at a time. Every front end of lists (the draw
// command, and any other that takes the same lists) draws through these functions, so that a
// list means the same pixels everywhere, at either depth.
#pragma once

#include "list_ellipse.h"

#include <ovantra/ovantra.h>

#include <cstdint>

// One line as an item of ovantra::DrawList under the trace: the centre at the nearest pixel,
// ties to even, whatever the floating-point rounding mode; the values as the paint's colours.
// A list of these items drawn by ovantra::DrawList gives DrawListEllipse's pixels line by line.
// T is std::uint8_t or std::uint16_t.
//
// Checks the line fully, so that DrawList will not refuse the item. Throws ovantra::Error when
// the centre is not finite or its pixel lies outside the int32 range ("cx is 3e+10, beyond the
// int32 range"), when a value is beyond what T holds ("fill is 300, beyond 255"), when the line
// has a width (the trace draws no rings: "width is 2; ..."), and whatever ovantra::Draw refuses
// (a, b or angle), with Draw's own message ("ovantra::Draw: ellipse.a is 0; ...").
template <class T> ovantra::ListItem<T> TraceItem(const ListEllipse& line);

// One line as an item of ovantra::DrawList under the centre rule: the centre as it is, a and b
// from 0 (nothing drawn) up to ovantra::MaxSemiAxis, and the line's width for rings (0: outline
// and xor are the fill's boundary). T is std::uint8_t or std::uint16_t.
//
// Checks the line fully, so that DrawList will not refuse the item. Throws ovantra::Error when a
// value is beyond what T holds, when the width is negative or not finite ("width is -1; ..."),
// whatever ovantra::Draw refuses for the SubpixelEllipse (a non-finite field, a semi-axis out of
// range, pixels beyond the int32 range), with Draw's message, and, for a width above 0, whatever
// ovantra::Ring refuses (its outer ellipse too large), with Ring's message, whether or not the
// line has an outline or xor to draw as a ring: ovantra::DrawList refuses such an item too.
template <class T> ovantra::CentreListItem<T> CentreItem(const ListEllipse& line);

// Draws one line by the trace onto image: the fill first, then the outline (FillOutlined when
// the line has both), then the bits of `or` OR-ed into the filled ellipse, then the XOR
// outline; clipped to the image. The 8-bit and the 16-bit image get the same pixels. Throws as
// TraceItem does, before anything is written.
void DrawListEllipse(ovantra::ImageRef image, const ListEllipse& e);
void DrawListEllipse(ovantra::BasicImageRef<std::uint16_t> image, const ListEllipse& e);

// The centre's pixel as the trace takes it; name is the field for the message. Throws
// ovantra::Error for a centre that is not finite or whose pixel is beyond the int32 range.
std::int32_t CentrePixel(double v, const char* name);
