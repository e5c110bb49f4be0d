// The public drawing functions: checks, then the raw routine's set-up and trace with plot
// routines and writers that clip to the image. One trace for every pixel type, layout and op:
// those reach only the pixel writer (pixel_layouts.h).
#include "checks.h"
#include "fill_edges.h"
#include "fpu_scope.h"
#include "image_plots.h"
#include "pixel_layouts.h"
#include "pixel_types.h"
#include "placement.h"

#include "raster/edge_table.h"
#include "raster/plot_ellipse.h"
#include "raster/span_bytes.h"

#include <algorithm>

namespace ovantra {

namespace {

using detail::Oriented;
using detail::Placement;

template <class E> E* Centre(const BasicImageRef<E>& image, const Oriented& e) {
    return image.pixels + static_cast<std::ptrdiff_t>(e.cy) * image.stride +
           static_cast<std::ptrdiff_t>(e.cx) * image.pixelStride;
}

// Whether a fill wholly inside streams its spans past the caches (span_bytes.h): by its area,
// pi a b.
template <class P> bool Streams(const Oriented& e) {
    return P::CanStream && 3.2 * e.a * e.b > span_bytes::StreamingPixels;
}

template <class P>
void DrawOutline(const BasicImageRef<typename P::ElementType>& image, const Oriented& e,
                 const EllipseGeometry& g, Placement placement, const P& pixels) {
    if (placement == Placement::Inside) {
        detail::InsidePixelPair<P> plot{Centre(image, e), image.stride, pixels};
        PlotEllipse(e.a, e.b, g, plot);
    } else if (placement == Placement::Partly) {
        auto plot = detail::ClipTo(image, e.cx, e.cy, pixels);
        PlotEllipse(e.a, e.b, g, plot);
    }
}

// Records the edges of the visible rows, then writes the visible part of each of their spans.
template <class P>
void DrawFill(const BasicImageRef<typename P::ElementType>& image, const Oriented& e,
              const EllipseGeometry& g, Placement placement, const P& pixels) {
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
        const detail::InsideFillOutline<P> rows{Centre(image, e), -image.stride, pixels, pixels,
                                                Streams<P>(e)};
        edges.Table().ForEachSpan([rows](std::int32_t y, std::int32_t left, std::int32_t right) {
            rows.Span(y, left, right);
        });
        if (rows.streaming) span_bytes::EndStreaming();
    } else {
        edges.Table().ForEachSpan([&](std::int32_t y, std::int32_t left, std::int32_t right) {
            detail::ClippedSpan(image, e.cx, e.cy, y, left, right, pixels);
        });
    }
}

// The core records the edges of all 2h + 1 rows. It serves every ellipse whose table is not much
// larger than the image; others (huge ones, of which a few rows show) fill from the visible rows'
// edges and then trace again for the outline.
bool CoreServes(std::int32_t height, const EllipseGeometry& g) {
    return g.h <= height;
}

template <class P>
void DrawFillOutlined(const BasicImageRef<typename P::ElementType>& image, const Oriented& e,
                      const EllipseGeometry& g, Placement placement, const P& fill,
                      const P& outline) {
    if (placement == Placement::Outside) return;
    if (!CoreServes(image.height, g)) {
        DrawFill(image, e, g, placement, fill);
        DrawOutline(image, e, g, placement, outline);
        return;
    }
    detail::EdgeBuffer edges(-g.h, g.h);
    if (placement == Placement::Inside) {
        const detail::InsideFillOutline<P> writer{Centre(image, e), -image.stride, fill, outline,
                                                  Streams<P>(e)};
        FillAndOutlineEllipse(e.a, e.b, g, edges.Table(), writer);
        if (writer.streaming) span_bytes::EndStreaming();
    } else {
        FillAndOutlineEllipse(e.a, e.b, g, edges.Table(),
                              detail::ClippedFillOutline<P>{image, e.cx, e.cy, fill, outline});
    }
}

// The set-up of a checked call; false when nothing can show.
struct Prepared {
    Oriented e;
    EllipseGeometry g;
    Placement placement;
};

bool Prepare(std::int32_t width, std::int32_t height, const Ellipse& ellipse, Prepared& p) {
    p.e = detail::Orient(ellipse);
    if (detail::SurelyOutside(width, height, p.e)) return false;
    p.g = detail::SetUp(p.e);
    p.placement = detail::Place(width, height, p.e, p.g);
    return p.placement != Placement::Outside;
}

template <class T>
void CheckCall(const char* function, const BasicImageRef<T>& image, const Ellipse& e,
               const BasicColour<T>& colour, const char* opField, Op op) {
    detail::Check(function, image, e);
    detail::CheckColour(function, "colour", colour, image);
    detail::CheckOp<T>(function, opField, op);
}

// The drawing of a checked call, through the pixel writers of the image's layout and op.
template <class T>
void FillAs(const BasicImageRef<T>& image, const Ellipse& e, const BasicColour<T>& colour, Op op) {
    Prepared p;
    if (!Prepare(image.width, image.height, e, p)) return;
    const auto elements = detail::AsElements(image);
    detail::WithPixels(elements, op, [&](auto pixelsOf) {
        DrawFill(elements, p.e, p.g, p.placement, pixelsOf(detail::AsElements(colour)));
    });
}

template <class T>
void OutlineAs(const BasicImageRef<T>& image, const Ellipse& e, const BasicColour<T>& colour,
               Op op) {
    Prepared p;
    if (!Prepare(image.width, image.height, e, p)) return;
    const auto elements = detail::AsElements(image);
    detail::WithPixels(elements, op, [&](auto pixelsOf) {
        DrawOutline(elements, p.e, p.g, p.placement, pixelsOf(detail::AsElements(colour)));
    });
}

template <class T>
void FillOutlinedAs(const BasicImageRef<T>& image, const Ellipse& e, const BasicColour<T>& fill,
                    const BasicColour<T>& outline, Op op) {
    Prepared p;
    if (!Prepare(image.width, image.height, e, p)) return;
    const auto elements = detail::AsElements(image);
    detail::WithPixels(elements, op, [&](auto pixelsOf) {
        DrawFillOutlined(elements, p.e, p.g, p.placement, pixelsOf(detail::AsElements(fill)),
                         pixelsOf(detail::AsElements(outline)));
    });
}

} // namespace

template <class T>
void Fill(BasicImageRef<T> image, const Ellipse& e, detail::ColourOf<T> colour, Op op) {
    detail::FpuScope fpu;
    CheckCall("Fill", image, e, colour, "op", op);
    FillAs(image, e, colour, op);
}

template <class T>
void Outline(BasicImageRef<T> image, const Ellipse& e, detail::ColourOf<T> colour, Op op) {
    detail::FpuScope fpu;
    CheckCall("Outline", image, e, colour, "op", op);
    OutlineAs(image, e, colour, op);
}

template <class T>
void OutlineXor(BasicImageRef<T> image, const Ellipse& e, detail::ColourOf<T> colour) {
    detail::FpuScope fpu;
    CheckCall("OutlineXor", image, e, colour, "its op", Op::Xor);
    OutlineAs(image, e, colour, Op::Xor);
}

template <class T>
void FillOutlined(BasicImageRef<T> image, const Ellipse& e, detail::ColourOf<T> fill,
                  detail::ColourOf<T> outline, Op op) {
    detail::FpuScope fpu;
    detail::Check("FillOutlined", image, e);
    detail::CheckColour("FillOutlined", "fill", fill, image);
    detail::CheckColour("FillOutlined", "outline", outline, image);
    detail::CheckOp<T>("FillOutlined", "op", op);
    FillOutlinedAs(image, e, fill, outline, op);
}

#define OVANTRA_INSTANTIATE(T)                                                                     \
    template void Fill<T>(BasicImageRef<T>, const Ellipse&, BasicColour<T>, Op);                   \
    template void Outline<T>(BasicImageRef<T>, const Ellipse&, BasicColour<T>, Op);                \
    template void OutlineXor<T>(BasicImageRef<T>, const Ellipse&, BasicColour<T>);                 \
    template void FillOutlined<T>(BasicImageRef<T>, const Ellipse&, BasicColour<T>,                \
                                  BasicColour<T>, Op);
OVANTRA_FOR_EACH_PIXEL_TYPE(OVANTRA_INSTANTIATE)
#undef OVANTRA_INSTANTIATE

} // namespace ovantra
