#include "raster.h"

#include "ellipse_setup.h"
#include "fill_outline.h"
#include "fpu/exceptions.h"
#include "plot_ellipse.h"
#include "plot_routines.h"
#include "span_fill.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace {

using DrawRoutine = void (*)(double, double, const EllipseGeometry&, const PlotContext&);

void ResetEdges(std::int32_t* edges, std::int32_t h) {
    std::fill_n(edges, 2 * static_cast<std::size_t>(h) + 1, NoEdge);
}

template <class Plot>
void Draw(double a, double b, const EllipseGeometry& g, const PlotContext& c) {
    Plot plot{c};
    if constexpr (std::is_same_v<Plot, RecordEdge>) {
        // Rows drawn over a lost trace start from an edge table as the caller gave it.
        PlotEllipse(a, b, g, plot, [&c](Plot& p) {
            ResetEdges(c.edges, c.h);
            p = Plot{c};
        });
    } else {
        PlotEllipse(a, b, g, plot);
    }
}

// Indexed by EllipseMode; emEdges and emFill record alike and differ only in the fill after.
constexpr DrawRoutine PlotRoutines[4] = {
    &Draw<SetPixelPair>,
    &Draw<XorPixelPair>,
    &Draw<RecordEdge>,
    &Draw<RecordEdge>,
};

void FillSpans(const PlotContext& c) {
    ForEachSpan(c.edges, c.h, [&c](std::int32_t i, std::int32_t left, std::int32_t right) {
        SetRowSpan(c.rows, c.cx, c.cy, c.h - i, left, std::max(left, right), c.colour);
    });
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
    const PlotContext context{rows, cx, cy, static_cast<std::uint8_t>(colour), edges, g.h};
    PlotRoutines[mode](a, b, g, context);
    if (mode == emFill) FillSpans(context);
    return EllipseDrawn;
}

std::int32_t DrawFilledEllipse(RowTable rows, double a, double b, double angle, std::int32_t cx,
                               std::int32_t cy, std::int32_t fillColour, std::int32_t outlineColour,
                               std::int32_t* edges) {
    if (b > a) return EllipseRefused;
    if (edges == nullptr) throw Exception("DrawFilledEllipse: the fill needs an edge table");
    const EllipseGeometry g = ComputeEllipseGeometry(a, b, angle);
    RowTableFillOutline writer{rows, cx, cy, static_cast<std::uint8_t>(fillColour),
                               static_cast<std::uint8_t>(outlineColour)};
    FillAndOutlineEllipse(a, b, g, edges, writer);
    return EllipseDrawn;
}

EllipseExtent MeasureEllipse(double a, double b, double angle) {
    if (b > a) return {0, 0};
    const EllipseGeometry g = ComputeEllipseGeometry(a, b, angle);
    return {g.w, g.h};
}
