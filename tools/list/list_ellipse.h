// One line of an ellipse list: what draw reads from a line and DrawListEllipse draws.
#pragma once

#include <cstdint>
#include <optional>

// How a list's lines become pixels. The trace rounds each centre to the nearest pixel and draws
// the library's Ellipse; the centre rule draws a SubpixelEllipse (pixels whose centres lie in
// the ellipse) from the centre as given, and reads the width column for rings.
enum class ListRule : std::uint8_t { Trace, Centres };

struct ListEllipse {
    // The centre in image coordinates: x to the right from the left column, y downward from the
    // top row. The trace draws it at the nearest pixel, ties to even; the centre rule as it is.
    double cx = 0;
    double cy = 0;
    // Semi-axes in pixels, in either order.
    double a = 0;
    double b = 0;
    // Radians, turning the a-axis counter-clockwise as seen.
    double angle = 0;
    // Pixel values: palette indices on an 8-bit image, grey levels or labels on a 16-bit one.
    // An empty one is not drawn. Wide enough for either depth; the reader holds them to the
    // depth being drawn.
    std::optional<std::uint16_t> fill;
    std::optional<std::uint16_t> outline;
    std::optional<std::uint16_t> xorOutline;
    // Bits OR-ed into every pixel of the filled ellipse, after the outline. Last, and with an
    // initialiser, so that the rows built by position before it existed still build.
    std::optional<std::uint16_t> orFill = std::nullopt;
    // The centre rule only: > 0 draws outline and xorOutline as a ring of this width (the
    // library's Ring) in the place of the fill's boundary; 0 keeps the boundary.
    double width = 0;
};
