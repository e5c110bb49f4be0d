// The public drawing functions: checks, then the raw routine's set-up and trace with plot
// routines that clip to the image.
#include "checks.h"
#include "fill_edges.h"
#include "fpu_scope.h"
#include "image_plots.h"
#include "placement.h"

#include "raster/plot_ellipse.h"

#include <algorithm>
#include <cstring>

namespace ovantra {

namespace {

using detail::Oriented;
using detail::Placement;

std::uint8_t* Centre(const ImageRef& image, const Oriented& e) {
    return image.pixels + static_cast<std::ptrdiff_t>(e.cy) * image.stride +
           static_cast<std::ptrdiff_t>(e.cx);
}

template <class Op>
void DrawOutline(const ImageRef& image, const Oriented& e, const EllipseGeometry& g,
                 Placement placement, Op op) {
    if (placement == Placement::Inside) {
        detail::InsidePixelPair<Op> plot{Centre(image, e), image.stride, op};
        PlotEllipse(g, plot);
    } else if (placement == Placement::Partly) {
        auto plot = detail::ClipTo(image, e.cx, e.cy, op);
        PlotEllipse(g, plot);
    }
}

// Records the edges of the visible rows, then sets the visible part of each of their spans.
// Nothing is filled when the trace lost the curve, as in the raw routine.
void DrawFill(const ImageRef& image, const Oriented& e, const EllipseGeometry& g,
              Placement placement, std::uint8_t colour) {
    if (placement == Placement::Outside) return;
    // Rows y (up from the centre) that are image rows cy - y in [0, height).
    const std::int64_t lo = placement == Placement::Inside
                                ? -g.h
                                : std::max<std::int64_t>(-g.h, e.cy - (image.height - 1));
    const std::int64_t hi =
        placement == Placement::Inside ? g.h : std::min<std::int64_t>(g.h, e.cy);
    detail::EdgeTables edges(lo, hi - lo + 1);
    bool traced;
    if (edges.Symmetric()) {
        auto record = edges.Record<true>();
        traced = PlotEllipse(g, record);
    } else {
        auto record = edges.Record<false>();
        traced = PlotEllipse(g, record);
    }
    if (!traced) return;
    const std::int64_t lastColumn = image.width - 1;
    edges.ForEachSpan([&](std::int64_t y, std::int32_t left, std::int32_t right) {
        const std::int64_t x0 = std::max<std::int64_t>(e.cx + left, 0);
        const std::int64_t x1 = std::min<std::int64_t>(e.cx + right, lastColumn);
        if (x0 > x1) return;
        std::uint8_t* row = image.pixels + static_cast<std::ptrdiff_t>(e.cy - y) * image.stride;
        std::memset(row + x0, colour, static_cast<std::size_t>(x1 - x0) + 1);
    });
}

// Checks, then the set-up; nullopt-like false when nothing can show.
struct Prepared {
    Oriented e;
    EllipseGeometry g;
    Placement placement;
};

bool Prepare(const char* function, const ImageRef& image, const Ellipse& ellipse, Prepared& p) {
    detail::CheckImage(function, image);
    detail::CheckEllipse(function, ellipse);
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
    DrawFill(image, p.e, p.g, p.placement, fill);
    DrawOutline(image, p.e, p.g, p.placement, detail::SetPixel{outline});
}

} // namespace ovantra
