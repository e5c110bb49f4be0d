// The public drawing functions: checks, then the raw routine's set-up and trace with plot
// routines and writers that clip to the image.
#include "checks.h"
#include "fill_edges.h"
#include "fpu_scope.h"
#include "image_plots.h"
#include "placement.h"

#include "raster/edge_table.h"
#include "raster/plot_ellipse.h"
#include "raster/plot_routines.h"
#include "raster/span_bytes.h"

#include <algorithm>

namespace ovantra {

namespace {

using detail::Oriented;
using detail::Placement;

std::uint8_t* Centre(const ImageRef& image, const Oriented& e) {
    return image.pixels + static_cast<std::ptrdiff_t>(e.cy) * image.stride +
           static_cast<std::ptrdiff_t>(e.cx);
}

// Sets the visible part of row y's span left ... right (relative to the centre, left <= right).
void SetClippedSpan(const ImageRef& image, std::int64_t cx, std::int64_t cy, std::int64_t y,
                    std::int32_t left, std::int32_t right, std::uint8_t colour) {
    const std::int64_t row = cy - y;
    if (static_cast<std::uint64_t>(row) >= static_cast<std::uint64_t>(image.height)) return;
    const std::int64_t x0 = std::max<std::int64_t>(cx + left, 0);
    const std::int64_t x1 = std::min<std::int64_t>(cx + right, image.width - 1);
    if (x0 > x1) return;
    std::uint8_t* pixels = image.pixels + static_cast<std::ptrdiff_t>(row) * image.stride;
    span_bytes::Set(pixels + x0, static_cast<std::size_t>(x1 - x0) + 1, colour);
}

// Whether a fill wholly inside streams its spans past the caches (span_bytes.h): by its area,
// pi a b.
bool Streams(const Oriented& e) {
    return 3.2 * e.a * e.b > span_bytes::StreamingPixels;
}

template <class Op>
void DrawOutline(const ImageRef& image, const Oriented& e, const EllipseGeometry& g,
                 Placement placement, Op op) {
    if (placement == Placement::Inside) {
        detail::InsidePixelPair<Op> plot{Centre(image, e), image.stride, op};
        PlotEllipse(e.a, e.b, g, plot);
    } else if (placement == Placement::Partly) {
        auto plot = detail::ClipTo(image, e.cx, e.cy, op);
        PlotEllipse(e.a, e.b, g, plot);
    }
}

// Records the edges of the visible rows, then sets the visible part of each of their spans.
void DrawFill(const ImageRef& image, const Oriented& e, const EllipseGeometry& g,
              Placement placement, std::uint8_t colour) {
    if (placement == Placement::Outside) return;
    // Rows y (up from the centre) that are image rows cy - y in [0, height).
    const bool inside = placement == Placement::Inside;
    const std::int32_t lo =
        inside ? -g.h
               : static_cast<std::int32_t>(std::max<std::int64_t>(-g.h, e.cy - (image.height - 1)));
    const std::int32_t hi =
        inside ? g.h : static_cast<std::int32_t>(std::min<std::int64_t>(g.h, e.cy));
    detail::EdgeBuffer edges(lo, hi);
    RecordEdges(e.a, e.b, g, edges.Table());
    if (inside) {
        // Every row is addressed from the centre pixel without a test, as the raw routine does.
        const CentreFillOutline rows{Centre(image, e), -image.stride, colour, colour,
                                     Streams(e)};
        edges.Table().ForEachSpan([rows](std::int32_t y, std::int32_t left, std::int32_t right) {
            rows.Span(y, left, right);
        });
        if (rows.streaming) span_bytes::EndStreaming();
    } else {
        edges.Table().ForEachSpan([&](std::int32_t y, std::int32_t left, std::int32_t right) {
            SetClippedSpan(image, e.cx, e.cy, y, left, right, colour);
        });
    }
}

// Writers of the raster's fill-and-outline core (raster/fill_outline.h); one wholly inside is
// the raster's CentreFillOutline, rows going up against the image's stride.
struct ClippedFillOutline {
    ImageRef image;
    std::int64_t cx, cy;
    std::uint8_t fill, outline;
    void Span(std::int32_t y, std::int32_t left, std::int32_t right) const {
        SetClippedSpan(image, cx, cy, y, left, right, fill);
    }
    void Plot(std::int32_t x, std::int32_t y) const {
        detail::ClipTo(image, cx, cy, detail::SetPixel{outline})(x, y);
    }
};

// The core records the edges of all 2h + 1 rows. It serves every ellipse whose table is not much
// larger than the image; others (huge ones, of which a few rows show) fill from the visible rows'
// edges and then trace again for the outline.
bool CoreServes(const ImageRef& image, const EllipseGeometry& g) {
    return g.h <= image.height;
}

void DrawFillOutlined(const ImageRef& image, const Oriented& e, const EllipseGeometry& g,
                      Placement placement, std::uint8_t fill, std::uint8_t outline) {
    if (placement == Placement::Outside) return;
    if (!CoreServes(image, g)) {
        DrawFill(image, e, g, placement, fill);
        DrawOutline(image, e, g, placement, detail::SetPixel{outline});
        return;
    }
    detail::EdgeBuffer edges(-g.h, g.h);
    if (placement == Placement::Inside) {
        const CentreFillOutline writer{Centre(image, e), -image.stride, fill, outline, Streams(e)};
        FillAndOutlineEllipse(e.a, e.b, g, edges.Table(), writer);
        if (writer.streaming) span_bytes::EndStreaming();
    } else {
        FillAndOutlineEllipse(e.a, e.b, g, edges.Table(),
                              ClippedFillOutline{image, e.cx, e.cy, fill, outline});
    }
}

// Checks, then the set-up; false when nothing can show.
struct Prepared {
    Oriented e;
    EllipseGeometry g;
    Placement placement;
};

bool Prepare(const char* function, const ImageRef& image, const Ellipse& ellipse, Prepared& p) {
    detail::Check(function, image, ellipse);
    p.e = detail::Orient(ellipse);
    if (detail::SurelyOutside(image, p.e)) return false;
    p.g = detail::SetUp(p.e);
    p.placement = detail::Place(image, p.e, p.g);
    return p.placement != Placement::Outside;
}

} // namespace

void Fill(ImageRef image, const Ellipse& e, std::uint8_t colour) {
    detail::FpuScope fpu;
    Prepared p;
    if (!Prepare("Fill", image, e, p)) return;
    DrawFill(image, p.e, p.g, p.placement, colour);
}

void Outline(ImageRef image, const Ellipse& e, std::uint8_t colour) {
    detail::FpuScope fpu;
    Prepared p;
    if (!Prepare("Outline", image, e, p)) return;
    DrawOutline(image, p.e, p.g, p.placement, detail::SetPixel{colour});
}

void OutlineXor(ImageRef image, const Ellipse& e, std::uint8_t colour) {
    detail::FpuScope fpu;
    Prepared p;
    if (!Prepare("OutlineXor", image, e, p)) return;
    DrawOutline(image, p.e, p.g, p.placement, detail::XorPixel{colour});
}

void FillOutlined(ImageRef image, const Ellipse& e, std::uint8_t fill, std::uint8_t outline) {
    detail::FpuScope fpu;
    Prepared p;
    if (!Prepare("FillOutlined", image, e, p)) return;
    DrawFillOutlined(image, p.e, p.g, p.placement, fill, outline);
}

} // namespace ovantra
