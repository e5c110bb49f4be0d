// The outline of an ellipse whose tip is too sharp for the midpoint trace, drawn row by row.
//
// The shape is a stack of row spans, one per row from h down to -h: each holds the pixel centres
// inside the curve or on it, at least the pixel nearest the chord's middle (the top point's, on a
// row beyond it), widened into any gap to its neighbours, half each, until they touch at a corner.
// Row -y's span is the mirror of row y's, so the span walk (edge_table.h) gives back the spans.
// The outline is every pixel of the shape with a horizontal or vertical neighbour outside it:
// 8-connected, within one pixel of the curve, handed over as one half plus its mirror and through
// Single for the centre and rows one pixel wide; every pixel is plotted exactly once. Why these
// promises hold: docs/design.md.
#pragma once

#include "edge_table.h"
#include "ellipse_setup.h"
#include "ellipse_trace.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace thin_ellipse {

// Whether DrawEllipse must take this path: the midpoint trace of this ellipse would lose a tip.
// Decided before anything is plotted. Only an ellipse with b^2 < a / 4 can lose one: in sweeps of
// twenty million random ellipses (a up to 8191, any angle) no trace with b^2 / a above 0.17 was
// lost, and a search for the worst case settled at 0.168 (a = 1.07, b = 0.42). Below the bound
// the trace is run once without plotting to see whether it reaches the bottom point.
bool TraceLosesTip(double a, double b, const EllipseGeometry& g);

// Pixels left ... right of one row, relative to the centre.
struct RowSpan {
    std::int64_t left, right;
};

// The span of each row before the rows are joined. Row -y's span is exactly the mirror of row y's.
class ChordRows {
public:
    explicit ChordRows(const EllipseGeometry& g);
    RowSpan Span(std::int64_t y) const;

private:
    Extended a_;      // the form's A: the top point's y, squared
    Extended minusB_; // -B: the chord's middle on row y is -B y / A
    Extended invA_;
    Extended root_; // sqrt(-F), that is a b: the chord's half-length is a b sqrt(A - y^2) / A
    double x0_;        // the top point's x
    std::int64_t w_;   // the box's half-width
};

// The larger or smaller half of a gap; the two halves add up to the gap.
inline std::int64_t HalfGap(std::int64_t gap, bool larger) {
    return gap <= 0 ? 0 : (gap + (larger ? 1 : 0)) / 2;
}

// Row y's span widened towards the rows above and below (null beyond the ellipse) so that it
// touches them. Of the two rows at a gap, the upper takes the larger half in the top half of the
// ellipse and the lower one in the bottom half, which keeps the widened spans mirrors of each
// other.
inline RowSpan JoinSpan(const RowSpan* above, const RowSpan& row, const RowSpan* below,
                        std::int64_t y) {
    std::int64_t right = 0, left = 0;
    if (above != nullptr) {
        right = std::max(right, HalfGap(above->left - row.right - 1, y >= 0));
        left = std::max(left, HalfGap(row.left - above->right - 1, y <= -1));
    }
    if (below != nullptr) {
        right = std::max(right, HalfGap(below->left - row.right - 1, y >= 1));
        left = std::max(left, HalfGap(row.left - below->right - 1, y <= 0));
    }
    return {row.left - left, row.right + right};
}

// Runs from a local copy of the plot routine, as the trace's step loop does, so that the pixel
// stores do not force it to be read again at every pixel.
template <class Plot>
void PlotRun(Plot& plotRoutine, std::int64_t from, std::int64_t to, std::int64_t y) {
    ellipse_trace::LocalPlot<Plot> plot = plotRoutine;
    for (std::int64_t x = from; x <= to; ++x)
        plot(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    if constexpr (!std::is_reference_v<ellipse_trace::LocalPlot<Plot>>) plotRoutine = plot;
}

// Plots row y's share of the outline. Its pixels under both neighbouring spans, other than its
// own ends, are inside; the rest is outline, the left part being the mirror of the right part of
// the mirrored row. A row that is outline from end to end is split with its mirrored row: each
// plots a right part, and the two parts' mirrors fill up the other row exactly. A row one pixel
// wide plots that pixel alone, and so does its mirrored row; in the middle row the centre pixel
// is its own mirror.
template <class Plot>
void PlotRow(Plot& plot, const RowSpan* above, const RowSpan& row, const RowSpan* below,
             std::int64_t y) {
    if (above != nullptr && below != nullptr) {
        const std::int64_t innerLeft = std::max({row.left + 1, above->left, below->left});
        const std::int64_t innerRight = std::min({row.right - 1, above->right, below->right});
        if (innerLeft <= innerRight) {
            PlotRun(plot, innerRight + 1, row.right, y);
            return;
        }
    }
    const std::int64_t width = row.right - row.left + 1;
    if (y == 0) {
        PlotRun(plot, 1, row.right, 0);
        plot.Single(0, 0);
    } else if (width == 1) {
        plot.Single(static_cast<std::int32_t>(row.right), static_cast<std::int32_t>(y));
    } else {
        PlotRun(plot, y > 0 ? row.left + width / 2 : row.right + 1 - width / 2, row.right, y);
    }
}

inline RowSpan Mirror(const RowSpan& s) {
    return {-s.right, -s.left};
}

// Plots the outline through plot, rows h and -h first, then inwards. Every pixel lies in the box
// g.w, g.h, and the edge recorder records each row's right end, so that the span walk gives back
// the shape.
// Rows y and -y are mirrors, spans and neighbours alike: one window of chords serves both.
template <class Plot> void DrawThinEllipse(const EllipseGeometry& g, Plot& plot) {
    const ChordRows chords(g);
    const std::int64_t h = g.h;
    // The chords of rows y + 2 ... y - 2, widened spans of rows y + 1 ... y - 1.
    RowSpan chord[5]{}, span[3]{};
    bool present[5]{};
    auto load = [&](int i, std::int64_t row) {
        present[i] = row >= -h && row <= h;
        if (present[i]) chord[i] = chords.Span(row);
    };
    for (int i = 0; i < 5; ++i) load(i, h + 2 - i);
    for (std::int64_t y = h; y >= 0; --y) {
        for (int j = 0; j < 3; ++j)
            if (present[j + 1])
                span[j] = JoinSpan(present[j] ? &chord[j] : nullptr, chord[j + 1],
                                   present[j + 2] ? &chord[j + 2] : nullptr, y + 1 - j);
        PlotRow(plot, present[1] ? &span[0] : nullptr, span[1], present[3] ? &span[2] : nullptr, y);
        if (y > 0) {
            const RowSpan above = Mirror(span[2]), row = Mirror(span[1]), below = Mirror(span[0]);
            PlotRow(plot, present[3] ? &above : nullptr, row, present[1] ? &below : nullptr, -y);
        }
        for (int i = 0; i < 4; ++i) chord[i] = chord[i + 1], present[i] = present[i + 1];
        load(4, y - 3);
    }
}

// Whether a writer of fill_outline.h draws a point without its mirror, as Single(x, y).
template <class W, class = void> struct WritesSingle : std::false_type {};
template <class W>
struct WritesSingle<W, std::void_t<decltype(std::declval<const W&>().Single(0, 0))>>
    : std::true_type {};

// The fill and then the outline by rows through a writer of fill_outline.h: the pixels of
// DrawEllipse in emFill and then in emSet for this path, and the same edges, recorded into edges
// (which must hold every row of the ellipse and have recorded nothing). The few pixels that
// Single plots alone go to the writer's Single where it has one, so that a writer that XORs
// writes each outline pixel as often as DrawEllipse does; to a writer that only sets pixels they
// go as pairs: their mirrors are on the outline as well, and are set again to the same colour.
template <class Writer>
void FillAndOutlineByRows(const EllipseGeometry& g, EdgeTable& edges, const Writer& writer) {
    auto record = edges.Record<false>();
    DrawThinEllipse(g, record);
    edges.ForEachSpan([&writer](std::int32_t y, std::int32_t left, std::int32_t right) {
        writer.Span(y, left, right);
    });
    struct WriterPlot {
        const Writer& w;
        void operator()(std::int32_t x, std::int32_t y) const { w.Plot(x, y); }
        void Single(std::int32_t x, std::int32_t y) const {
            if constexpr (WritesSingle<Writer>::value)
                w.Single(x, y);
            else
                w.Plot(x, y);
        }
    } plot{writer};
    DrawThinEllipse(g, plot);
}

} // namespace thin_ellipse
