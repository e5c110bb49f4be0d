// What happens to a traced point (x, y), relative to the centre, in each plot mode.
#pragma once

#include "raster.h"

#include <cstdint>
#include <cstring>

// Held by value in every plot routine, so that the step loop keeps it in registers.
struct PlotContext {
    RowTable rows;
    std::int32_t cx, cy;
    std::uint8_t colour;
    std::int32_t* edges;
    std::int32_t h;
};

// Sets the point's pixel and its mirror through the centre.
struct SetPixelPair {
    PlotContext c;
    void operator()(std::int32_t x, std::int32_t y) const {
        c.rows[c.cy + y][c.cx + x] = c.colour;
        c.rows[c.cy - y][c.cx - x] = c.colour;
    }
};

// Toggles the point's pixel and its mirror; a pixel plotted twice keeps its value.
struct XorPixelPair {
    PlotContext c;
    void operator()(std::int32_t x, std::int32_t y) const {
        c.rows[c.cy + y][c.cx + x] ^= c.colour;
        c.rows[c.cy - y][c.cx - x] ^= c.colour;
    }
};

// Keeps the rightmost x of the traced half for the point's row; entry k is row y = h - k.
struct RecordEdge {
    PlotContext c;
    void operator()(std::int32_t x, std::int32_t y) const {
        std::int32_t& edge = c.edges[c.h - y];
        if (x >= edge) edge = x;
    }
};

// Sets row cy + y from column cx + left to cx + right inclusive (left <= right) as one run of
// byte stores.
inline void SetRowSpan(RowTable rows, std::int32_t cx, std::int32_t cy, std::int32_t y,
                       std::int32_t left, std::int32_t right, std::uint8_t colour) {
    std::memset(rows[cy + y] + cx + left, colour, static_cast<std::size_t>(right - left) + 1);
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
