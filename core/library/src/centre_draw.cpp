// The public functions of the centre rule: checks, then each visible row's run from the shape
// (centre_shape.h), through the pixel writers of the image's layout and op (pixel_layouts.h).
#include "centre_painting.h"
#include "centre_shape.h"
#include "painting.h"
#include "checks.h"
#include "fpu_scope.h"
#include "pixel_layouts.h"
#include "pixel_types.h"

#include "raster/span_bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ovantra {

namespace {

using detail::CentreShape;
using detail::Run;

constexpr Run None{0, -1};

// Where the drawing goes: `image`'s pixel (0, 0) is the picture's (firstColumn, firstRow) (the
// whole picture when both are 0), so that a list can draw a band or a tile of a larger picture
// and get exactly that part of the whole drawing. The shape keeps the picture's coordinates:
// moving a fractional centre into the part would round it.
template <class T> struct Canvas {
    const BasicImageRef<T>& image;
    std::int64_t firstColumn, firstRow;
};

template <class T> Canvas<T> Whole(const BasicImageRef<T>& image) {
    return {image, 0, 0};
}

// The picture's rows that rows (of a shape) meet within the canvas; empty when the shape's box
// misses it, which costs no more than these comparisons.
template <class T> Run VisibleRows(const Canvas<T>& canvas, const CentreShape& shape) {
    const Run rows = shape.Rows(), columns = shape.Columns();
    const std::int64_t top = canvas.firstRow, bottom = top + canvas.image.height - 1;
    const std::int64_t left = canvas.firstColumn, right = left + canvas.image.width - 1;
    if (shape.IsEmpty() || rows.x1 < top || rows.x0 > bottom || columns.x1 < left ||
        columns.x0 > right)
        return None;
    return {std::max(rows.x0, top), std::min(rows.x1, bottom)};
}

// Writes pixels x0 ... x1 of the picture's row y, clipped to the image's columns; y is a visible
// row. Inline in the loops over the rows, beside the row's own computation.
template <class P> struct RowWriter {
    const BasicImageRef<typename P::ElementType>& image;
    std::int64_t firstColumn, firstRow;
    P pixels;
    bool streaming;
    [[gnu::always_inline]] void operator()(std::int64_t y, std::int64_t x0, std::int64_t x1) const {
        x0 = std::max<std::int64_t>(x0 - firstColumn, 0);
        x1 = std::min<std::int64_t>(x1 - firstColumn, image.width - 1);
        if (x0 > x1) return;
        pixels.Run(image.pixels + static_cast<std::ptrdiff_t>(y - firstRow) * image.stride +
                       pixels.Across(x0),
                   static_cast<std::size_t>(x1 - x0) + 1, streaming);
    }
};

// Whether a fill streams its runs past the caches (span_bytes.h), by its visible area.
template <class P>
bool Streams(const BasicImageRef<typename P::ElementType>& image, const SubpixelEllipse& e) {
    const double visible = std::min(3.2 * e.a * e.b, static_cast<double>(image.width) *
                                                        static_cast<double>(image.height));
    return P::CanStream && visible > span_bytes::StreamingPixels;
}

// canvas is of the caller's pixel type, image of the elements that the writers store.
template <class P, class T>
RowWriter<P> WriterOf(const BasicImageRef<typename P::ElementType>& image, const Canvas<T>& canvas,
                      const P& pixels, bool streaming) {
    return {image, canvas.firstColumn, canvas.firstRow, pixels, streaming};
}

// The outline's pixels of row `run`, between the rows above and below: every pixel of the run
// but those whose four neighbours are all filled, which form one run, so at most two runs.
template <class Write>
void OutlineRow(std::int64_t y, Run above, Run run, Run below, const Write& write) {
    if (run.Empty()) return;
    const std::int64_t lo = std::max({run.x0 + 1, above.x0, below.x0});
    const std::int64_t hi = std::min({run.x1 - 1, above.x1, below.x1});
    if (lo > hi || above.Empty() || below.Empty()) {
        write(y, run.x0, run.x1);
    } else {
        write(y, run.x0, lo - 1);
        write(y, hi + 1, run.x1);
    }
}

// Calls each(y, run) for the visible rows that hold pixels.
template <class T, class Each>
void ForEachRow(const Canvas<T>& canvas, const CentreShape& shape, const Each& each) {
    const Run rows = VisibleRows(canvas, shape);
    for (std::int64_t y = rows.x0; y <= rows.x1; ++y) {
        const Run run = shape.Row(y);
        if (!run.Empty()) each(y, run);
    }
}

// Calls each(y, above, run, below) for the visible rows, with their neighbours' runs.
template <class T, class Each>
void ForEachRowWithNeighbours(const Canvas<T>& canvas, const CentreShape& shape,
                              const Each& each) {
    const Run rows = VisibleRows(canvas, shape);
    if (rows.Empty()) return;
    Run above = shape.Row(rows.x0 - 1), run = shape.Row(rows.x0);
    for (std::int64_t y = rows.x0; y <= rows.x1; ++y) {
        const Run below = shape.Row(y + 1);
        each(y, above, run, below);
        above = run;
        run = below;
    }
}

template <class T>
void CheckCall(const char* function, const BasicImageRef<T>& image, const SubpixelEllipse& e,
               const BasicColour<T>& colour, const char* opField, Op op) {
    detail::CheckImage(function, image);
    detail::CheckSubpixelEllipse(function, e);
    detail::CheckColour(function, "colour", colour, image);
    detail::CheckOp<T>(function, opField, op);
}

template <class T>
void FillAs(const Canvas<T>& canvas, const SubpixelEllipse& e, const BasicColour<T>& colour,
            Op op) {
    const BasicImageRef<T>& image = canvas.image;
    const CentreShape shape(e);
    const auto elements = detail::AsElements(image);
    detail::WithPixels(elements, op, [&](auto pixelsOf) {
        const auto pixels = pixelsOf(detail::AsElements(colour));
        using P = decltype(pixels);
        const bool streaming = Streams<P>(elements, e);
        const auto write = WriterOf(elements, canvas, pixels, streaming);
        ForEachRow(canvas, shape,
                   [&](std::int64_t y, Run run) { write(y, run.x0, run.x1); });
        if (streaming) span_bytes::EndStreaming();
    });
}

template <class T>
void OutlineAs(const Canvas<T>& canvas, const SubpixelEllipse& e,
               const BasicColour<T>& colour, Op op) {
    const BasicImageRef<T>& image = canvas.image;
    const CentreShape shape(e);
    const auto elements = detail::AsElements(image);
    detail::WithPixels(elements, op, [&](auto pixelsOf) {
        const auto write = WriterOf(elements, canvas, pixelsOf(detail::AsElements(colour)), false);
        ForEachRowWithNeighbours(canvas, shape,
                                 [&](std::int64_t y, Run above, Run run, Run below) {
                                     OutlineRow(y, above, run, below, write);
                                 });
    });
}

template <class T>
void FillOutlinedAs(const Canvas<T>& canvas, const SubpixelEllipse& e,
                    const BasicColour<T>& fill, const BasicColour<T>& outline, Op op) {
    const BasicImageRef<T>& image = canvas.image;
    const CentreShape shape(e);
    const auto elements = detail::AsElements(image);
    detail::WithPixels(elements, op, [&](auto pixelsOf) {
        const auto fillPixels = pixelsOf(detail::AsElements(fill));
        using P = decltype(fillPixels);
        const bool streaming = Streams<P>(elements, e);
        const auto writeFill = WriterOf(elements, canvas, fillPixels, streaming);
        const auto writeOutline = WriterOf(elements, canvas, pixelsOf(detail::AsElements(outline)), false);
        // Row by row, each pixel receives the fill before the outline, as from the two calls.
        ForEachRowWithNeighbours(canvas, shape,
                                 [&](std::int64_t y, Run above, Run run, Run below) {
                                     if (run.Empty()) return;
                                     writeFill(y, run.x0, run.x1);
                                     OutlineRow(y, above, run, below, writeOutline);
                                 });
        if (streaming) span_bytes::EndStreaming();
    });
}

template <class T>
void RingAs(const Canvas<T>& canvas, const SubpixelEllipse& e, double width,
            const BasicColour<T>& colour, Op op) {
    const BasicImageRef<T>& image = canvas.image;
    const SubpixelEllipse outerEllipse{e.cx, e.cy, e.a + width / 2, e.b + width / 2, e.angle};
    // A semi-axis of 0 or less leaves the inner ellipse empty; the shape draws nothing for 0.
    const double innerA = e.a - width / 2, innerB = e.b - width / 2;
    const SubpixelEllipse innerEllipse{e.cx, e.cy, std::max(innerA, 0.0), std::max(innerB, 0.0),
                                       e.angle};
    const CentreShape outer(outerEllipse), inner(innerEllipse);
    const auto elements = detail::AsElements(image);
    detail::WithPixels(elements, op, [&](auto pixelsOf) {
        const auto write = WriterOf(elements, canvas, pixelsOf(detail::AsElements(colour)), false);
        ForEachRow(canvas, outer, [&](std::int64_t y, Run run) {
            const Run hole = inner.Row(y);
            if (hole.Empty()) {
                write(y, run.x0, run.x1);
                return;
            }
            // Clamped to the run, so the two parts never overlap whatever the hole.
            write(y, run.x0, std::min(run.x1, hole.x0 - 1));
            write(y, std::max(run.x0, hole.x1 + 1), run.x1);
        });
    });
}

} // namespace

namespace detail {

template <class T>
void CentreFill(BasicImageRef<T> image, const SubpixelEllipse& e, BasicColour<T> colour, Op op) {
    FpuScope fpu;
    CheckCall("Fill", image, e, colour, "op", op);
    FillAs(Whole(image), e, colour, op);
}

template <class T>
void CentreOutline(BasicImageRef<T> image, const SubpixelEllipse& e, BasicColour<T> colour,
                   Op op) {
    FpuScope fpu;
    CheckCall("Outline", image, e, colour, "op", op);
    OutlineAs(Whole(image), e, colour, op);
}

template <class T>
void CentreOutlineXor(BasicImageRef<T> image, const SubpixelEllipse& e, BasicColour<T> colour) {
    FpuScope fpu;
    CheckCall("OutlineXor", image, e, colour, "its op", Op::Xor);
    OutlineAs(Whole(image), e, colour, Op::Xor);
}

template <class T>
void CentreFillOutlined(BasicImageRef<T> image, const SubpixelEllipse& e, BasicColour<T> fill,
                        BasicColour<T> outline, Op op) {
    FpuScope fpu;
    CheckImage("FillOutlined", image);
    CheckSubpixelEllipse("FillOutlined", e);
    CheckColour("FillOutlined", "fill", fill, image);
    CheckColour("FillOutlined", "outline", outline, image);
    CheckOp<T>("FillOutlined", "op", op);
    FillOutlinedAs(Whole(image), e, fill, outline, op);
}

template <class T>
void CheckCentreItem(const char* function, const BasicImageRef<T>& image,
                     const SubpixelEllipse& e, const BasicPaint<T>& paint, double width) {
    CheckOutlineWidth(function, e, width);
    CheckPaint(function, image, paint);
}

template <class T>
void CentrePaintPart(const BasicImageRef<T>& part, std::int64_t firstColumn, std::int64_t firstRow,
                     const SubpixelEllipse& e, const BasicPaint<T>& paint, double width) {
    const Canvas<T> canvas{part, firstColumn, firstRow};
    const auto outline = [&](const BasicColour<T>& colour, Op op) {
        if (width > 0)
            RingAs(canvas, e, width, colour, op);
        else
            OutlineAs(canvas, e, colour, op);
    };
    if (paint.fill && paint.outline && width == 0) {
        FillOutlinedAs(canvas, e, *paint.fill, *paint.outline, Op::Set);
    } else {
        if (paint.fill) FillAs(canvas, e, *paint.fill, Op::Set);
        if (paint.outline) outline(*paint.outline, Op::Set);
    }
    if (paint.orFill) FillAs(canvas, e, *paint.orFill, Op::Or);
    if (paint.xorOutline) outline(*paint.xorOutline, Op::Xor);
}

template <class T>
void CentreDraw(BasicImageRef<T> image, const SubpixelEllipse& e, const BasicPaint<T>& paint) {
    FpuScope fpu;
    CheckImage("Draw", image);
    CheckCentreItem("Draw", image, e, paint, 0);
    CentrePaintPart(image, 0, 0, e, paint, 0);
}

Box CentreReach(const SubpixelEllipse& e, double width) {
    const auto boxOf = [](const SubpixelEllipse& ellipse) {
        const CentreShape shape(ellipse);
        const Run rows = shape.Rows(), columns = shape.Columns();
        return shape.IsEmpty() ? Box{0, 0, -1, -1} : Box{columns.x0, rows.x0, columns.x1, rows.x1};
    };
    Box box = boxOf(e);
    if (width > 0) {
        // The ring's outer ellipse holds the ellipse, but its box is taken separately in case
        // rounding set their sides apart the other way.
        const Box ring = boxOf({e.cx, e.cy, e.a + width / 2, e.b + width / 2, e.angle});
        if (box.x0 > box.x1) return ring;
        if (ring.x0 <= ring.x1)
            box = {std::min(box.x0, ring.x0), std::min(box.y0, ring.y0),
                   std::max(box.x1, ring.x1), std::max(box.y1, ring.y1)};
    }
    return box;
}

Box CentreBounds(const SubpixelEllipse& e) {
    FpuScope fpu;
    CheckSubpixelEllipse("Bounds", e);
    const CentreShape shape(e);
    // The first and last rows and columns that hold a pixel, found from the shape's box inwards:
    // its sides are within a pixel of the ellipse's tangents, so a step or two as a rule.
    const Run rows = shape.Rows(), columns = shape.Columns();
    std::int64_t y0 = rows.x0, y1 = rows.x1, x0 = columns.x0, x1 = columns.x1;
    while (y0 <= rows.x1 && shape.Row(y0).Empty()) ++y0;
    if (y0 > rows.x1) return {0, 0, -1, -1};
    while (y1 > y0 && shape.Row(y1).Empty()) --y1;
    while (x0 < columns.x1 && shape.Column(x0).Empty()) ++x0;
    while (x1 > x0 && shape.Column(x1).Empty()) --x1;
    return {x0, y0, x1, y1};
}

std::vector<Span> CentreFillSpans(const SubpixelEllipse& e) {
    FpuScope fpu;
    CheckSubpixelEllipse("FillSpans", e);
    const CentreShape shape(e);
    std::vector<Span> spans;
    if (shape.IsEmpty()) return spans;
    const Run rows = shape.Rows();
    for (std::int64_t y = rows.x0; y <= rows.x1; ++y) {
        const Run run = shape.Row(y);
        // The checks keep every pixel in int32.
        if (!run.Empty())
            spans.push_back({static_cast<std::int32_t>(y), static_cast<std::int32_t>(run.x0),
                             static_cast<std::int32_t>(run.x1)});
    }
    return spans;
}

} // namespace detail

template <class T>
void Ring(BasicImageRef<T> image, const SubpixelEllipse& e, double width,
          detail::ColourOf<T> colour, Op op) {
    detail::FpuScope fpu;
    detail::CheckImage("Ring", image);
    detail::CheckRing("Ring", e, width);
    detail::CheckColour("Ring", "colour", colour, image);
    detail::CheckOp<T>("Ring", "op", op);
    RingAs(Whole(image), e, width, colour, op);
}

#define OVANTRA_INSTANTIATE(T)                                                                     \
    template void detail::CentreFill<T>(BasicImageRef<T>, const SubpixelEllipse&, BasicColour<T>,  \
                                        Op);                                                       \
    template void detail::CentreOutline<T>(BasicImageRef<T>, const SubpixelEllipse&,               \
                                           BasicColour<T>, Op);                                    \
    template void detail::CentreOutlineXor<T>(BasicImageRef<T>, const SubpixelEllipse&,            \
                                              BasicColour<T>);                                     \
    template void detail::CentreFillOutlined<T>(BasicImageRef<T>, const SubpixelEllipse&,          \
                                                BasicColour<T>, BasicColour<T>, Op);               \
    template void detail::CentreDraw<T>(BasicImageRef<T>, const SubpixelEllipse&,                  \
                                        const BasicPaint<T>&);                                     \
    template void Ring<T>(BasicImageRef<T>, const SubpixelEllipse&, double, BasicColour<T>, Op);   \
    template void detail::CheckCentreItem<T>(const char*, const BasicImageRef<T>&,                 \
                                             const SubpixelEllipse&, const BasicPaint<T>&,         \
                                             double);                                              \
    template void detail::CentrePaintPart<T>(const BasicImageRef<T>&, std::int64_t, std::int64_t,  \
                                             const SubpixelEllipse&, const BasicPaint<T>&, double);
OVANTRA_FOR_EACH_PIXEL_TYPE(OVANTRA_INSTANTIATE)
#undef OVANTRA_INSTANTIATE

} // namespace ovantra
