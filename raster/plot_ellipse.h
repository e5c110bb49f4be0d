// How the points of an ellipse reach a plot routine: the one place that picks the way an
// ellipse is traced, shared by DrawEllipse and the library's clipped drawing, so that both
// always draw the same pixels.
//
// A plot routine is called as plot(x, y) for each point of the traced half, relative to the
// centre with y up; drawing modes also draw the mirror (-x, -y). It is copied into the trace's
// loop, so it holds its state by pointer.
#pragma once

#include "ellipse_setup.h"
#include "ellipse_trace.h"

// Hands the traced half to plot. Returns false when the trace lost the curve (see DrawEllipse);
// everything plotted until then lies in the box g.w, g.h.
template <class Plot> bool PlotEllipse(const EllipseGeometry& g, Plot& plot) {
    return ellipse_trace::TraceEllipse(g, plot);
}
