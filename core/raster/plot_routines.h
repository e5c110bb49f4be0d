// What happens to a point (x, y), relative to the centre, in each plot mode.
//
// Every plot routine has two members, and whatever draws through a plot routine uses only these:
// - operator()(x, y): the point and its mirror (-x, -y) through the centre. The midpoint trace
//   hands over one half of the outline this way, the other half being the mirror. RecordEdge
//   records the point alone: the right edge of its row.
// - Single(x, y): the point alone, without its mirror. The thin-ellipse path uses it for the few
//   pixels whose mirror must not come with them (the centre pixel, and the pixel of a row one
//   pixel wide, whose mirrored row plots its own), so that no pixel is plotted twice and XOR
//   never cancels itself. RecordEdge records it like any point.
#pragma once

#include "raster.h"

#include <algorithm>
#include <climits>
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

// Keeps the rightmost x of the traced half for the point's row; entry k is row y = h - k: the
// largest x recorded for the row, the entry's old value included.
//
// The points of a row mostly come one after the other, so the largest x of the current row is
// kept in a register and stored at every point; the entry is read only where a new row begins.
// Were it read at every point, each point would wait for the store of the point before, and a
// branch on the comparison would follow the trace's decisions and mispredict as often.
struct RecordEdge {
    static constexpr std::int32_t Lowest = INT32_MIN;

    explicit RecordEdge(const PlotContext& c) : RecordEdge(c.edges, c.h) {}
    RecordEdge(std::int32_t* edgeTable, std::int32_t halfHeight)
        : edges(edgeTable), h(halfHeight) {}

    void operator()(std::int32_t x, std::int32_t y) {
        std::int32_t* const entry = edges + (h - y);
        const bool sameRow = y == row;
        // Selected by arithmetic, not by a branch.
        const auto a = reinterpret_cast<std::uintptr_t>(entry);
        const auto b = reinterpret_cast<std::uintptr_t>(&Lowest);
        const std::int32_t recorded = *reinterpret_cast<const std::int32_t*>(
            a ^ ((a ^ b) & -static_cast<std::uintptr_t>(sameRow)));
        rowMax = std::max(std::max(recorded, x), sameRow ? rowMax : Lowest);
        *entry = rowMax;
        row = y;
    }
    void Single(std::int32_t x, std::int32_t y) { (*this)(x, y); }

    std::int32_t* edges;
    std::int32_t h;
    std::int32_t row = INT32_MIN; // y of the last point; no point lies on this row
    std::int32_t rowMax = Lowest;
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
