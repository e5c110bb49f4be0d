// What happens to a point (x, y), relative to the centre, in each plot mode.
//
// Every plot routine has two members, and whatever draws through a plot routine uses only these:
// - operator()(x, y): the point and its mirror (-x, -y) through the centre. The midpoint trace
//   hands over one half of the outline this way, the other half being the mirror. The edge
//   recorder (edge_table.h) records the point alone: the right edge of its row.
// - Single(x, y): the point alone, without its mirror. The thin-ellipse path uses it for the few
//   pixels whose mirror must not come with them (the centre pixel, and the pixel of a row one
//   pixel wide, whose mirrored row plots its own), so that no pixel is plotted twice and XOR
//   never cancels itself. The edge recorder records it like any point.
#pragma once

#include "raster.h"
#include "span_bytes.h"

#include <cstddef>
#include <cstdint>

// Held by value in every plot routine, so that the step loop keeps it in registers.
struct PlotContext {
    RowTable rows;
    std::int32_t cx, cy;
    std::uint8_t colour;
};

// Sets the point's pixel and its mirror through the centre.
struct SetPixelPair {
    PlotContext c;
    void operator()(std::int32_t x, std::int32_t y) const {
        c.rows[c.cy + y][c.cx + x] = c.colour;
        c.rows[c.cy - y][c.cx - x] = c.colour;
    }
    void Single(std::int32_t x, std::int32_t y) const { c.rows[c.cy + y][c.cx + x] = c.colour; }
};

// Toggles the point's pixel and its mirror; a pixel plotted twice keeps its value.
struct XorPixelPair {
    PlotContext c;
    void operator()(std::int32_t x, std::int32_t y) const {
        c.rows[c.cy + y][c.cx + x] ^= c.colour;
        c.rows[c.cy - y][c.cx - x] ^= c.colour;
    }
    void Single(std::int32_t x, std::int32_t y) const { c.rows[c.cy + y][c.cx + x] ^= c.colour; }
};

// Sets row cy + y from column cx + left to cx + right inclusive (left <= right) as one run of
// byte stores.
inline void SetRowSpan(RowTable rows, std::int32_t cx, std::int32_t cy, std::int32_t y,
                       std::int32_t left, std::int32_t right, std::uint8_t colour) {
    span_bytes::Set(rows[cy + y] + cx + left, static_cast<std::size_t>(right - left) + 1, colour);
}

// The writer of fill_outline.h on a row table: fill spans and outline pixel pairs, each in its
// own colour.
struct RowTableFillOutline {
    RowTable rows;
    std::int32_t cx, cy;
    std::uint8_t fillColour, outlineColour;
    void Span(std::int32_t y, std::int32_t left, std::int32_t right) const {
        SetRowSpan(rows, cx, cy, y, left, right, fillColour);
    }
    void Plot(std::int32_t x, std::int32_t y) const {
        rows[cy + y][cx + x] = outlineColour;
        rows[cy - y][cx - x] = outlineColour;
    }
};

// The writer of fill_outline.h on pixels whose rows lie one stride apart, addressed from the
// centre pixel: no row pointer is loaded per pixel, and a point's mirror is the centre less
// the point's offset. up is the distance in bytes from a row to the row above it.
struct CentreFillOutline {
    std::uint8_t* centre;
    std::ptrdiff_t up;
    std::uint8_t fillColour, outlineColour;
    bool streaming = false; // the spans by SetStreaming; the caller ends with EndStreaming
    void Span(std::int32_t y, std::int32_t left, std::int32_t right) const {
        std::uint8_t* const start = centre + y * up + left;
        const auto n = static_cast<std::size_t>(right - left) + 1;
        if (streaming)
            span_bytes::SetStreaming(start, n, fillColour);
        else
            span_bytes::Set(start, n, fillColour);
    }
    void Plot(std::int32_t x, std::int32_t y) const {
        const std::ptrdiff_t offset = y * up + x;
        centre[offset] = outlineColour;
        centre[-offset] = outlineColour;
    }
};
