/*
 * Computes the spans that fill an ellipse without an image to clip to: the ellipse is checked,
 * oriented and set up, its edges are recorded relative to the centre, and the resulting spans are
 * shifted to absolute coordinates.
 */
#include "checks.h"
#include "fill_edges.h"
#include "fpu_scope.h"
#include "placement.h"

#include "raster/plot_ellipse.h"

#include <cstdint>
#include <string>

namespace ovantra {

std::vector<Span> FillSpans(const Ellipse& ellipse) {
    detail::FpuScope fpu;
    detail::CheckEllipse("FillSpans", ellipse);
    const detail::Oriented e = detail::Orient(ellipse);
    const EllipseGeometry g = detail::SetUp(e);
    // Every span lies in the box; its corners must be int32 coordinates.
    if (e.cx - g.w < INT32_MIN || e.cx + g.w > INT32_MAX)
        throw Error("ovantra::FillSpans: ellipse.cx is " + std::to_string(e.cx) +
                    "; the spans would reach beyond the int32 range, " + std::to_string(g.w) +
                    " columns to either side");
    // With g.h = 5, a cy of 2147483643 is refused, since its last row would be 2147483648.
    if (e.cy - g.h < INT32_MIN || e.cy + g.h > INT32_MAX)
        throw Error("ovantra::FillSpans: ellipse.cy is " + std::to_string(e.cy) +
                    "; the spans would reach beyond the int32 range, " + std::to_string(g.h) +
                    " rows up and down");
    // No image limits the rows, so the table covers all 2h + 1 and its memory grows with the
    // height.
    detail::EdgeBuffer edges(-g.h, g.h);
    RecordEdges(e.a, e.b, g, edges.Table());
    std::vector<Span> spans;
    // y counts up from the centre but rows count down: cy = 10 and y = 3 give row 7. The range
    // checks above keep these casts lossless.
    edges.Table().ForEachSpan([&](std::int32_t y, std::int32_t left, std::int32_t right) {
        spans.push_back({static_cast<std::int32_t>(e.cy - y),
                         static_cast<std::int32_t>(e.cx + left),
                         static_cast<std::int32_t>(e.cx + right)});
    });
    return spans;
}

} // namespace ovantra
