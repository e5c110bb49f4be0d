// A filled ellipse with its outline from one set-up and one trace: the pixels, and their order,
// of a fill (DrawEllipse in emFill) followed by an outline (emSet) of the same ellipse.
//
// Pixel writers. The core writes no pixel itself; it hands every write to a writer, so that one
// trace serves a row table as well as any other pixel store (clipped, stride-addressed, ...).
// Coordinates are relative to the ellipse's centre, x to the right and y upward (towards higher
// row-table entries). A writer w is an object with
//
//   w.Span(y, left, right)  sets row y from column left to column right inclusive to the fill
//                           colour; the core passes left <= right;
//   w.Plot(x, y)            sets (x, y) and then its mirror (-x, -y) to the outline colour;
//
// all arguments std::int32_t, results ignored. The core calls Span once for every filled row,
// top row first, and then Plot for every traced point, in trace order: exactly the writes of the
// fill and then of the outline. Every coordinate lies within the box that MeasureEllipse gives
// (|x| <= halfWidth, |y| <= halfHeight); a writer that may be handed a box larger than its
// pixels does its own clipping. The core never reads pixels, so a writer may also just record.
#pragma once

#include "ellipse_setup.h"
#include "ellipse_trace.h"
#include "raster.h"
#include "span_fill.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

template <class W>
concept FillOutlineWriter = requires(W& w, std::int32_t v) {
    w.Span(v, v, v);
    w.Plot(v, v);
};

namespace fill_outline {

// Traced points kept for the outline. The half outline of an ellipse has about 2 (a + b)
// points; this holds ellipses up to a + b of about 1,000 on the stack (16 KB). Larger ones are
// traced a second time for the outline.
inline constexpr std::size_t KeptPoints = 2048;

// The trace's plot routine: records each point's x as the right edge of its row, as emFill
// does, and keeps the point for the outline while there is room. The cursor travels with the
// copy that the step loop runs, so it costs no memory round trip per point.
//
// The edge of a row is the largest x recorded for it, the entry's old value included. The
// points of a row mostly come one after the other, so the largest x of the current row is kept
// in a register and stored at every point; the entry is read only where a new row begins. Were
// it read at every point, each step would wait for the store of the step before.
struct RecordAndKeep {
    static constexpr std::int32_t Lowest = INT32_MIN;

    std::int32_t* edges;
    std::int32_t h;
    EllipsePoint* next;
    EllipsePoint* end;
    std::int32_t row = INT32_MIN; // y of the last point; no point lies on this row
    std::int32_t rowMax = Lowest;

    void operator()(std::int32_t x, std::int32_t y) {
        std::int32_t* const entry = edges + (h - y);
        const bool sameRow = y == row;
        // Selected by arithmetic, not by a branch, which would follow the trace's decisions.
        const auto a = reinterpret_cast<std::uintptr_t>(entry);
        const auto b = reinterpret_cast<std::uintptr_t>(&Lowest);
        const std::int32_t recorded = *reinterpret_cast<const std::int32_t*>(
            a ^ ((a ^ b) & -static_cast<std::uintptr_t>(sameRow)));
        rowMax = std::max(std::max(recorded, x), sameRow ? rowMax : Lowest);
        *entry = rowMax;
        row = y;
        if (next != end) *next++ = {x, y};
    }
};

// Fills and outlines the ellipse of g through writer. edges must hold at least 2h + 1 entries
// preset to NoEdge; it ends with the right edges of the rows, as after emFill. Returns false,
// having filled nothing and outlined only what was traced, when the trace lost the curve (see
// DrawEllipse): then too the writes are those of emFill and then emSet.
template <std::size_t Capacity = KeptPoints, FillOutlineWriter Writer>
bool FillAndOutline(const EllipseGeometry& g, std::int32_t* edges, Writer& writer) {
    EllipsePoint kept[Capacity];
    RecordAndKeep record{edges, g.h, kept, kept + Capacity};
    const bool complete = ellipse_trace::TraceEllipse(g, record);
    if (complete) {
        ForEachSpan(edges, g.h, [&](std::int32_t i, std::int32_t left, std::int32_t right) {
            writer.Span(g.h - i, left, std::max(left, right));
        });
    }
    if (record.next != record.end) {
        for (const EllipsePoint* p = kept; p != record.next; ++p) writer.Plot(p->x, p->y);
    } else {
        // The buffer ran full (or exactly full): the same trace once more gives the same points.
        auto outline = [&writer](std::int32_t x, std::int32_t y) { writer.Plot(x, y); };
        ellipse_trace::TraceEllipse(g, outline);
    }
    return complete;
}

} // namespace fill_outline
