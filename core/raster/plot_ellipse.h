// How the points of an ellipse reach a plot routine, an edge table or a writer: the one place
// that picks the trace or the rows (thin_ellipse.h), shared by DrawEllipse, DrawFilledEllipse and
// the library, so that all of them draw the same pixels. Why and when: docs/design.md.
#pragma once

#include "edge_table.h"
#include "ellipse_setup.h"
#include "ellipse_trace.h"
#include "fill_outline.h"
#include "thin_ellipse.h"

// Hands the ellipse's points to plot (see plot_routines.h for what a plot routine answers): the
// trace's, or the rows' when the trace would lose a tip. Should a trace be lost all the same, the
// rows are drawn over what it plotted, after restart(plot), so that a recorder can forget what the
// trace recorded. Everything plotted lies in the box g.w, g.h.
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

// Records the right edges of the ellipse's rows that edges holds; edges must have recorded
// nothing (else the rows keep the larger of both). Clipped = false needs a table that holds every
// row (EdgeTable::HoldsEveryRow(g.h)), else it writes outside the table's entries; the overload
// without it picks that for such a table, which needs no test per point.
template <bool Clipped>
void RecordEdges(double a, double b, const EllipseGeometry& g, EdgeTable& edges) {
    EdgeRecorder<Clipped> record = edges.Record<Clipped>();
    PlotEllipse(a, b, g, record, [&edges](EdgeRecorder<Clipped>& r) {
        edges.Reset();
        r = edges.Record<Clipped>();
    });
}
inline void RecordEdges(double a, double b, const EllipseGeometry& g, EdgeTable& edges) {
    if (edges.HoldsEveryRow(g.h))
        RecordEdges<false>(a, b, g, edges);
    else
        RecordEdges<true>(a, b, g, edges);
}

// The fill and then the outline through a writer of fill_outline.h, with edges holding the right
// edges of the rows afterwards. edges must hold every row of the ellipse, else the recording
// writes outside its entries, and have recorded nothing, else the rows keep the larger of both.
template <class Writer>
void FillAndOutlineEllipse(double a, double b, const EllipseGeometry& g, EdgeTable& edges,
                           const Writer& writer) {
    static_assert(IsFillOutlineWriter<Writer>::value, "a writer needs Span and Plot");
    if (thin_ellipse::TraceLosesTip(a, b, g)) {
        thin_ellipse::FillAndOutlineByRows(g, edges, writer);
    } else if (!fill_outline::FillAndOutline(g, edges, writer)) {
        edges.Reset();
        thin_ellipse::FillAndOutlineByRows(g, edges, writer);
    }
}
