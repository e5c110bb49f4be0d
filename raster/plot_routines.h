// What happens to a point (x, y), relative to the centre, in each plot mode.
//
// Every plot routine has two members, and whatever draws through a plot routine uses only these:
// - operator()(x, y): the point and its mirror (-x, -y) through the centre. The midpoint trace
//   hands over one half of the outline this way, the other half being the mirror. RecordEdge
//   records the point alone: the right edge of its row.
// - Single(x, y): the point alone, without its mirror. The thin-ellipse path uses it for the
//   pixels that are their own mirror's only partner on the outline (the centre pixel, and the
//   pixel of a row one pixel wide whose mirrored row is one pixel wide too), so that no pixel is
//   plotted twice and XOR never cancels itself. RecordEdge records it like any point.
#pragma once

#include "raster.h"

#include <cstdint>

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

// Keeps the rightmost x of the traced half for the point's row; entry k is row y = h - k.
struct RecordEdge {
    PlotContext c;
    void operator()(std::int32_t x, std::int32_t y) const {
        std::int32_t& edge = c.edges[c.h - y];
        if (x >= edge) edge = x;
    }
    void Single(std::int32_t x, std::int32_t y) const { (*this)(x, y); }
};
