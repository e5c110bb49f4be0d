// How the points of an ellipse reach a plot routine or a writer: the one place that picks the
// way an ellipse is drawn, shared by DrawEllipse, DrawFilledEllipse and the library's clipped
// drawing, so that all of them always draw the same pixels.
//
// An ellipse whose midpoint trace would lose a tip is drawn by rows (thin_ellipse.h); whether it
// would is settled before anything is plotted, so every trace that completes plots exactly as it
// always has. Should a trace above the bound of TraceLosesTip be lost all the same (never seen),
// the whole shape is drawn by rows over what the trace plotted.
#pragma once

#include "ellipse_setup.h"
#include "ellipse_trace.h"
#include "fill_outline.h"
#include "raster.h"
#include "thin_ellipse.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Hands the ellipse's points to plot (see plot_routines.h for what a plot routine answers).
// restart(plot) runs before rows are drawn over a lost trace, so that a recorder can forget what
// the trace recorded. Everything plotted lies in the box g.w, g.h.
template <class Plot, class Restart>
void PlotEllipse(double a, double b, const EllipseGeometry& g, Plot& plot, Restart&& restart) {
    if (thin_ellipse::TraceLosesTip(a, b, g)) {
        thin_ellipse::DrawThinEllipse(g, plot);
    } else if (!ellipse_trace::TraceEllipse(g, plot)) {
        restart(plot);
        thin_ellipse::DrawThinEllipse(g, plot);
    }
}

// A plot routine that keeps nothing needs no restart.
template <class Plot> void PlotEllipse(double a, double b, const EllipseGeometry& g, Plot& plot) {
    PlotEllipse(a, b, g, plot, [](Plot&) {});
}

// The fill and then the outline through a writer of fill_outline.h, with edges (2h + 1 entries
// preset to NoEdge) holding the right edges of the rows afterwards.
template <FillOutlineWriter Writer>
void FillAndOutlineEllipse(double a, double b, const EllipseGeometry& g, std::int32_t* edges,
                           const Writer& writer) {
    if (thin_ellipse::TraceLosesTip(a, b, g)) {
        thin_ellipse::FillAndOutlineByRows(g, edges, writer);
    } else if (!fill_outline::FillAndOutline(g, edges, writer)) {
        std::fill_n(edges, 2 * static_cast<std::size_t>(g.h) + 1, NoEdge);
        thin_ellipse::FillAndOutlineByRows(g, edges, writer);
    }
}
