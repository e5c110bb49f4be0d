/*
 * Draws an ellipse into a row table, or just records its edges, and measures its box. DrawEllipse
 * computes the geometry, then runs the trace that the mode selects from a table. For emFill that
 * trace only records right edges, and FillSpans sets the pixels afterwards.
 */
#include "raster.h"

#include "ellipse_setup.h"
#include "platform/core/exceptions.h"
#include "plot_ellipse.h"
#include "plot_routines.h"
#include "span_fill.h"

#include <cstring>
#include <string>

namespace {

using TraceRoutine = bool (*)(const EllipseGeometry&, const PlotContext&);

template <class Plot> bool Trace(const EllipseGeometry& g, const PlotContext& c) {
    Plot plot{c};
    return PlotEllipse(g, plot);
}

// Indexed by EllipseMode; emEdges and emFill record alike and differ only in the fill after.
constexpr TraceRoutine PlotRoutines[4] = {
    &Trace<SetPixelPair>,
    &Trace<XorPixelPair>,
    &Trace<RecordEdge>,
    &Trace<RecordEdge>,
};

void FillSpans(const PlotContext& c) {
    ForEachSpan(c.edges, c.h, [&c](std::int32_t i, std::int32_t left, std::int32_t right) {
        // Entry 0 is the top row, cy + h, and higher entries go down.
        std::uint8_t* row = c.rows[c.cy + c.h - i] + c.cx;
        // A crossed span still gets one pixel: left 3, right 1 sets column 3, where the length
        // below would wrap to a huge size.
        if (right < left) {
            row[left] = c.colour;
        } else {
            std::memset(row + left, c.colour, static_cast<std::size_t>(right - left) + 1);
        }
    });
}

// Must run before the mode indexes PlotRoutines, which has no bounds check.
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
    // Only the low eight bits of the colour survive, so 256 draws as 0.
    const PlotContext context{rows, cx, cy, static_cast<std::uint8_t>(colour), edges, g.h};
    // Pixels plotted before the trace was lost stay, and no fill follows.
    if (!PlotRoutines[mode](g, context)) return EllipseTraceLost;
    if (mode == emFill) FillSpans(context);
    return EllipseDrawn;
}

EllipseExtent MeasureEllipse(double a, double b, double angle) {
    if (b > a) return {0, 0};
    const EllipseGeometry g = ComputeEllipseGeometry(a, b, angle);
    return {g.w, g.h};
}
