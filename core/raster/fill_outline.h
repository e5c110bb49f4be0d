// A filled ellipse with its outline from one set-up and one trace: the pixels, and their order,
// of a fill (DrawEllipse in emFill) followed by an outline (emSet) of the same ellipse. Where it
// sits in the pipeline: docs/design.md.
//
// Pixel writers. The core hands every write to a writer. Coordinates are relative to the ellipse's
// centre, x to the right and y upward (towards higher row-table entries). A writer w is an object
// with
//
//   w.Span(y, left, right)  sets row y from column left to column right inclusive to the fill
//                           colour; the core passes left <= right;
//   w.Plot(x, y)            sets (x, y) and then its mirror (-x, -y) to the outline colour;
//   w.Single(x, y)          optional: sets (x, y) alone; where the rows draw the outline
//                           (thin_ellipse.h) a writer without it gets the pair from Plot, which
//                           sets the same pixels but writes some twice, wrong for XOR;
//
// all const, all arguments std::int32_t, results ignored. The core works with copies of the
// writer, so that its fields stay in registers between pixels: a writer is a small value, and
// whatever it must leave behind it reaches through a pointer. The core calls Span once for every
// filled row, top row first, and then Plot for every traced point, in trace order: exactly the
// writes of the fill and then of the outline. Every coordinate lies within the box that
// MeasureEllipse gives (|x| <= halfWidth, |y| <= halfHeight); a writer that may be handed a box
// larger than its pixels does its own clipping. The core never reads pixels, so a writer may also
// just record.
#pragma once

#include "edge_table.h"
#include "ellipse_setup.h"
#include "ellipse_trace.h"
#include "kept_trace.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

// A writer is copyable, with Span(y, left, right) and Plot(x, y) callable on a const writer.
template <class W, class = void> struct IsFillOutlineWriter : std::false_type {};
template <class W>
struct IsFillOutlineWriter<W, std::void_t<decltype(std::declval<const W&>().Span(0, 0, 0)),
                                          decltype(std::declval<const W&>().Plot(0, 0))>>
    : std::is_copy_constructible<W> {};

namespace fill_outline {

// Fills and outlines the ellipse of a complete kept trace through writer, recording the rows'
// right edges into edges, which must hold every row of the ellipse (EdgeTable::HoldsEveryRow)
// and have recorded nothing.
template <class Writer>
void FillAndOutline(const kept_trace::KeptTrace& trace, EdgeTable& edges, const Writer& writer) {
    static_assert(IsFillOutlineWriter<Writer>::value, "a writer needs Span and Plot");
    // Copies in registers: a pixel store may alias anything, so a writer reached through a
    // reference would be read again after every pixel.
    const Writer w = writer;
    trace.RecordEdges(edges);
    edges.ForEachSpan(
        [w](std::int32_t y, std::int32_t left, std::int32_t right) { w.Span(y, left, right); });
    for (const EllipsePoint& p : trace) w.Plot(p.x, p.y);
}

// The outline of a kept trace, complete or not, through writer.
template <class Writer> void Outline(const kept_trace::KeptTrace& trace, const Writer& writer) {
    const Writer w = writer;
    for (const EllipsePoint& p : trace) w.Plot(p.x, p.y);
}

// As FillAndOutline, for an ellipse with more points than are kept: records its edges in the
// loop and traces again for the outline, which plots the same points. Returns false, having
// filled nothing and outlined only what was traced, when the trace lost the curve (see
// DrawEllipse): then too the writes are those of emFill and then emSet.
template <class Writer>
bool FillAndOutlineTracingTwice(const EllipseGeometry& g, EdgeTable& edges, const Writer& writer) {
    static_assert(IsFillOutlineWriter<Writer>::value, "a writer needs Span and Plot");
    const Writer w = writer;
    auto record = edges.Record<false>();
    const bool complete = ellipse_trace::TraceEllipse(g, record);
    if (complete)
        edges.ForEachSpan(
            [w](std::int32_t y, std::int32_t left, std::int32_t right) { w.Span(y, left, right); });
    auto outline = [w](std::int32_t x, std::int32_t y) { w.Plot(x, y); };
    ellipse_trace::TraceEllipse(g, outline);
    return complete;
}

} // namespace fill_outline
