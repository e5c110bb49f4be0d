#include "raster.h"

#include "edge_table.h"
#include "ellipse_setup.h"
#include "fpu/exceptions.h"
#include "plot_ellipse.h"
#include "plot_routines.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

template <class Plot>
void DrawOutline(double a, double b, const EllipseGeometry& g, const PlotContext& c) {
    Plot plot{c};
    PlotEllipse(a, b, g, plot);
}

// Below the half-width limit every edge lies above NoEdge, so the edges are recorded into the
// caller's table as it shows them, with NoEdge for a row that no point reached. Beyond it they
// are recorded with NoRecord, which no edge reaches, and handed to the caller with NoEdge, which
// an edge may reach: there the caller's table cannot tell such an edge from a missing one, and
// the fill takes it for missing, as the table shows it.
bool EdgesMayReachNoEdge(const EllipseGeometry& g) {
    return g.w >= EdgeHalfWidthLimit;
}

std::size_t EntryCount(const EllipseGeometry& g) {
    return 2 * static_cast<std::size_t>(g.h) + 1;
}

void ForgetEdgesAtNoEdge(std::int32_t* edges, const EllipseGeometry& g) {
    ForEachEntry(edges, EntryCount(g), [](std::int32_t& e) {
        if (e <= NoEdge) e = NoRecord;
    });
}

// The recorded edges as the caller's table shows them: NoEdge where no point reached a row.
void HandOverEdges(std::int32_t* edges, const EllipseGeometry& g) {
    ForEachEntry(edges, EntryCount(g), [](std::int32_t& e) { e = std::max(e, NoEdge); });
}

// emEdges, and emFill with fill set.
void RecordAndFill(double a, double b, const EllipseGeometry& g, const PlotContext& c,
                   std::int32_t* edges, bool fill) {
    const bool wide = EdgesMayReachNoEdge(g);
    EdgeTable table(edges, -g.h, g.h, wide ? NoRecord : NoEdge);
    RecordEdges<false>(a, b, g, table);
    if (fill) {
        if (wide) ForgetEdgesAtNoEdge(edges, g);
        table.ForEachSpan([&c](std::int32_t y, std::int32_t left, std::int32_t right) {
            SetRowSpan(c.rows, c.cx, c.cy, y, left, right, c.colour);
        });
    }
    if (wide) HandOverEdges(edges, g);
}

void CheckCall(EllipseMode mode, const std::int32_t* edges) {
    if (mode < emSet || mode > emFill)
        throw Exception("DrawEllipse: unknown plot mode " + std::to_string(mode));
    if (mode >= emEdges && edges == nullptr)
        throw Exception("DrawEllipse: emEdges and emFill need an edge table");
}

} // namespace

std::int32_t DrawEllipse(RowTable rows, double a, double b, double angle, std::int32_t cx,
                         std::int32_t cy, std::int32_t colour, EllipseMode mode,
                         std::int32_t* edges) {
    if (b > a) return EllipseRefused;
    CheckCall(mode, edges);
    const EllipseGeometry g = ComputeEllipseGeometry(a, b, angle);
    const PlotContext context{rows, cx, cy, static_cast<std::uint8_t>(colour)};
    if (mode == emSet)
        DrawOutline<SetPixelPair>(a, b, g, context);
    else if (mode == emXor)
        DrawOutline<XorPixelPair>(a, b, g, context);
    else
        RecordAndFill(a, b, g, context, edges, mode == emFill);
    return EllipseDrawn;
}

std::int32_t DrawFilledEllipse(RowTable rows, double a, double b, double angle, std::int32_t cx,
                               std::int32_t cy, std::int32_t fillColour, std::int32_t outlineColour,
                               std::int32_t* edges) {
    if (b > a) return EllipseRefused;
    if (edges == nullptr) throw Exception("DrawFilledEllipse: the fill needs an edge table");
    const EllipseGeometry g = ComputeEllipseGeometry(a, b, angle);
    if (EdgesMayReachNoEdge(g)) {
        // The shared core cannot treat an edge as missing; the two calls it stands for can.
        RecordAndFill(a, b, g, {rows, cx, cy, static_cast<std::uint8_t>(fillColour)}, edges, true);
        DrawOutline<SetPixelPair>(a, b, g,
                                  {rows, cx, cy, static_cast<std::uint8_t>(outlineColour)});
        return EllipseDrawn;
    }
    EdgeTable table(edges, -g.h, g.h, NoEdge);
    RowTableFillOutline writer{rows, cx, cy, static_cast<std::uint8_t>(fillColour),
                               static_cast<std::uint8_t>(outlineColour)};
    FillAndOutlineEllipse(a, b, g, table, writer);
    return EllipseDrawn;
}

EllipseExtent MeasureEllipse(double a, double b, double angle) {
    if (b > a) return {0, 0};
    const EllipseGeometry g = ComputeEllipseGeometry(a, b, angle);
    return {g.w, g.h};
}
