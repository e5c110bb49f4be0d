// How the points of an ellipse reach a plot routine, an edge table or a writer: the one place
// that picks the trace or the rows (thin_ellipse.h), shared by DrawEllipse, DrawFilledEllipse and
// the library, so that all of them draw the same pixels. Why and when: docs/design.md.
#pragma once

#include "edge_table.h"
#include "ellipse_setup.h"
#include "ellipse_trace.h"
#include "fill_outline.h"
#include "kept_trace.h"
#include "thin_ellipse.h"

#include <type_traits>

// True for every ellipse whose tip check (thin_ellipse::TraceLosesTip) runs a dry trace, and for a
// few more: b^2 < a / 4 widened far beyond any rounding. Only picks the faster way to the same
// pixels.
inline bool NearTipLossBound(double a, double b) {
    return b * b < 0.2501 * a;
}

// Hands the ellipse's points to plot (see plot_routines.h for what a plot routine answers): the
// trace's, or the rows' when the trace would lose a tip. Should a trace be lost all the same, the
// rows are drawn over what it plotted, after restart(plot), so that a recorder can forget what the
// trace recorded. Everything plotted lies in the box g.w, g.h.
//
// Where the tip check would trace the ellipse once without plotting, its points are kept
// instead and plotted from the buffer when the trace completes: one trace for two.
template <class Plot, class Restart>
void PlotEllipse(double a, double b, const EllipseGeometry& g, Plot& plot, Restart&& restart) {
    if (NearTipLossBound(a, b) && kept_trace::MostPlots(g) <= kept_trace::Capacity) {
        EllipsePoint kept[kept_trace::Capacity];
        const kept_trace::KeptTrace trace(g, kept);
        auto plotKept = [&] {
            ellipse_trace::LocalPlot<Plot> local = plot;
            for (const EllipsePoint& p : trace) local(p.x, p.y);
            if constexpr (!std::is_reference_v<ellipse_trace::LocalPlot<Plot>>) plot = local;
        };
        if (trace.Complete()) {
            plotKept();
            return;
        }
        if (!thin_ellipse::TraceLosesTip(a, b, g)) {
            plotKept();
            restart(plot);
        }
        thin_ellipse::DrawThinEllipse(g, plot);
    } else if (thin_ellipse::TraceLosesTip(a, b, g)) {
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
//
// Unclipped, the points are kept and the edges recorded from them (kept_trace.h) where they fit.
// A trace that loses the curve then has recorded nothing, and the rows are recorded, as after
// the tip check or the restart of a trace that recorded.
template <bool Clipped>
void RecordEdges(double a, double b, const EllipseGeometry& g, EdgeTable& edges) {
    if (!Clipped && kept_trace::MostPlots(g) <= kept_trace::Capacity) {
        EllipsePoint kept[kept_trace::Capacity];
        const kept_trace::KeptTrace trace(g, kept);
        if (trace.Complete()) {
            trace.RecordEdges(edges);
        } else {
            EdgeRecorder<Clipped> record = edges.Record<Clipped>();
            thin_ellipse::DrawThinEllipse(g, record);
        }
        return;
    }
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
//
// A trace that loses the curve is drawn by rows: alone where the tip check would have refused
// it, over the outline it traced where the check would have let it through.
template <class Writer>
void FillAndOutlineEllipse(double a, double b, const EllipseGeometry& g, EdgeTable& edges,
                           const Writer& writer) {
    static_assert(IsFillOutlineWriter<Writer>::value, "a writer needs Span and Plot");
    if (kept_trace::MostPlots(g) <= kept_trace::Capacity) {
        EllipsePoint kept[kept_trace::Capacity];
        const kept_trace::KeptTrace trace(g, kept);
        if (trace.Complete()) {
            fill_outline::FillAndOutline(trace, edges, writer);
            return;
        }
        if (!thin_ellipse::TraceLosesTip(a, b, g)) fill_outline::Outline(trace, writer);
    } else if (!thin_ellipse::TraceLosesTip(a, b, g)) {
        if (fill_outline::FillAndOutlineTracingTwice(g, edges, writer)) return;
        edges.Reset();
    }
    thin_ellipse::FillAndOutlineByRows(g, edges, writer);
}
