// Ovantra's raster routines: they write palette indices straight into the pixel rows of an
// 8-bit bitmap, reached through a table of row pointers. No clipping, no allocation, no I/O.
// The pipeline behind them: docs/design.md.
#pragma once

#include <cstdint>

// One pointer per pixel row; entry 0 is the bottom row of the image, so pixel (x, y) with y
// counted upward is rows[y][x].
using RowTable = std::uint8_t**;

enum EllipseMode : std::int32_t {
    emSet = 0,   // set each traced pixel and its mirror through the centre
    emXor = 1,   // XOR them with the colour; drawing twice restores the bitmap
    emEdges = 2, // record the right edge of every row into the edge table, draw nothing
    emFill = 3,  // record as emEdges, then fill every row between its edges
};

// Edge table entry of a row that has no recorded edge. Entry k belongs to row y = h - k.
inline constexpr std::int32_t NoEdge = -9999;

// The half-width below which every edge lies above NoEdge; see DrawEllipse.
inline constexpr std::int32_t EdgeHalfWidthLimit = -NoEdge;

// Results of DrawEllipse.
inline constexpr std::int32_t EllipseDrawn = 0;
inline constexpr std::int32_t EllipseRefused = 1; // b > a; nothing written

// Draws the ellipse with semi-axes a >= b, its major axis turned by angle radians
// counter-clockwise, centred on pixel (cx, cy). Only the low 8 bits of colour are used.
//
// No clipping: the caller keeps the box that MeasureEllipse gives inside the bitmap (h is the
// rounded half-height, w the rounded half-width) and, in emEdges and emFill, passes an edge
// table of at least 2h + 1 entries; edges may be null in emSet and emXor. Entries 0 ... 2h end
// as the right edges of rows h ... -h, NoEdge for a row without one, whatever they held before
// (presetting them to NoEdge, as callers do, is harmless); the entries beyond are left alone. A
// box that leaves the bitmap, or a shorter table, is written outside of: undefined behaviour.
//
// The half-width limit: in emEdges and emFill, w must be below EdgeHalfWidthLimit (9999), so
// that every edge, which lies at -w or right of it, stays above NoEdge. Beyond the limit an edge
// at or left of NoEdge reads NoEdge, as a missing edge does, and emFill takes it for one: it
// passes over every row whose mirrored row has such an edge and ends at the first row that has
// one itself, leaving those rows unfilled. emSet and emXor have no such limit.
//
// Returns EllipseDrawn, or EllipseRefused when b > a (nothing written).
//
// The outline is a midpoint trace of one half of the curve, each traced pixel plotted together
// with its mirror through the centre. A very thin ellipse (b^2 well below a, say b = 3 at
// a = 300) can have a tip that turns through more than an octant within one pixel, which the
// trace cannot follow. Such an ellipse is recognised before anything is drawn and drawn row by
// row instead: each row spans the pixel centres inside the curve (at least the pixel nearest
// the row's chord, so that no row between the top and the bottom is empty), neighbouring rows
// are widened until they touch, and the outline is every pixel of that shape with a horizontal
// or vertical neighbour outside it. That outline is 8-connected and within one pixel of the
// curve, plots every pixel once (emXor cancels nothing), fills one run per row and, drawn after
// the fill, stays inside it. Every other ellipse draws exactly as it always has.
//
// Throws EInvalidOp, EZeroDivide or EOverflow, before writing anything, when the set-up meets
// the matching floating-point fault (b = 0, for one) or when a, b or angle is not finite, and
// Exception for a mode outside EllipseMode or a missing edge table.
std::int32_t DrawEllipse(RowTable rows, double a, double b, double angle, std::int32_t cx,
                         std::int32_t cy, std::int32_t colour, EllipseMode mode,
                         std::int32_t* edges);

// The ellipse filled in fillColour and then outlined in outlineColour: the same pixels, edge
// table and result as DrawEllipse(..., fillColour, emFill, edges) followed by DrawEllipse(...,
// outlineColour, emSet, nullptr), for one set-up and one trace instead of two. The
// preconditions are those of emFill, and so is what happens when they fail: the box inside the
// bitmap, edges (not null) with at least 2h + 1 entries, which end with the rows' right edges,
// and the half-width limit (beyond it the two calls are made, with their unfilled rows). Returns
// as the outline call would (EllipseDrawn or EllipseRefused) and throws as DrawEllipse does,
// Exception for a null edge table included. A thin ellipse is drawn by rows here too, with the
// same pixels.
std::int32_t DrawFilledEllipse(RowTable rows, double a, double b, double angle, std::int32_t cx,
                               std::int32_t cy, std::int32_t fillColour, std::int32_t outlineColour,
                               std::int32_t* edges);

// How far from its centre DrawEllipse may write for these arguments: rows cy - halfHeight ...
// cy + halfHeight, columns cx - halfWidth ... cx + halfWidth. Both are 0 when b > a. Throws as
// DrawEllipse does.
struct EllipseExtent {
    std::int32_t halfWidth;
    std::int32_t halfHeight;
};
EllipseExtent MeasureEllipse(double a, double b, double angle);

// Set the first width * height / 4 32-bit words of the pixel block that starts at rows[0] to
// index 0, or to the low byte of colour. The rows must lie in one block, bottom row first,
// with no padding (widths that are multiples of 4).
void ClearBmp(RowTable rows, std::int32_t width, std::int32_t height);
void FillBmp(RowTable rows, std::int32_t width, std::int32_t height, std::int32_t colour);
