// Plot routines and fill writers that draw the traced points and rows into an image, with its
// rows top first: the trace's point (x, y), y up, is pixel (cx + x, cy - y), and its mirror
// (cx - x, cy + y). A plot routine draws a point and its mirror as operator()(x, y), a point alone
// as Single(x, y); a fill writer (raster/fill_outline.h) adds Span(y, left, right). What a pixel
// receives is the business of the pixel writer P (pixel_layouts.h): these only find it.
#pragma once

#include <ovantra/ovantra.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ovantra::detail {

// For an ellipse whose box lies wholly inside the image: every point is addressed from the
// centre pixel without a test, as the raw routine does through its row table.
template <class P> struct InsidePixelPair {
    typename P::ElementType* centre;
    std::ptrdiff_t stride;
    P pixels;
    void operator()(std::int32_t x, std::int32_t y) const {
        const std::ptrdiff_t offset = pixels.Across(x) - static_cast<std::ptrdiff_t>(y) * stride;
        pixels.Put(centre + offset);
        pixels.Put(centre - offset);
    }
    // The point without its mirror.
    void Single(std::int32_t x, std::int32_t y) const {
        pixels.Put(centre + (pixels.Across(x) - static_cast<std::ptrdiff_t>(y) * stride));
    }
};

// For any other ellipse: positions in 64 bits, since the centre may lie anywhere in int32, and
// only the pixels inside the image are touched.
template <class P> struct ClippedPixelPair {
    typename P::ElementType* origin;
    std::uint64_t width, height;
    std::ptrdiff_t stride;
    std::int64_t cx, cy;
    P pixels;
    void Plot(std::int64_t px, std::int64_t py) const {
        if (static_cast<std::uint64_t>(px) < width && static_cast<std::uint64_t>(py) < height)
            pixels.Put(origin + static_cast<std::ptrdiff_t>(py) * stride + pixels.Across(px));
    }
    void operator()(std::int32_t x, std::int32_t y) const {
        Plot(cx + x, cy - y);
        Plot(cx - x, cy + y);
    }
    // The point without its mirror.
    void Single(std::int32_t x, std::int32_t y) const { Plot(cx + x, cy - y); }
};

template <class P>
ClippedPixelPair<P> ClipTo(const BasicImageRef<typename P::ElementType>& image, std::int64_t cx,
                           std::int64_t cy, const P& pixels) {
    return {image.pixels,
            static_cast<std::uint64_t>(image.width),
            static_cast<std::uint64_t>(image.height),
            image.stride,
            cx,
            cy,
            pixels};
}

// Writes the visible part of row y's span left ... right (relative to the centre, left <= right).
template <class P>
void ClippedSpan(const BasicImageRef<typename P::ElementType>& image, std::int64_t cx,
                 std::int64_t cy, std::int64_t y, std::int32_t left, std::int32_t right,
                 const P& pixels) {
    const std::int64_t row = cy - y;
    if (static_cast<std::uint64_t>(row) >= static_cast<std::uint64_t>(image.height)) return;
    const std::int64_t x0 = std::max<std::int64_t>(cx + left, 0);
    const std::int64_t x1 = std::min<std::int64_t>(cx + right, image.width - 1);
    if (x0 > x1) return;
    pixels.Run(image.pixels + static_cast<std::ptrdiff_t>(row) * image.stride + pixels.Across(x0),
               static_cast<std::size_t>(x1 - x0) + 1, false);
}

// The fill writer of an ellipse wholly inside: rows addressed from the centre pixel, going up
// against the image's stride, as the raster's CentreFillOutline does for its bytes.
template <class P> struct InsideFillOutline {
    typename P::ElementType* centre;
    std::ptrdiff_t up;
    P fill, outline;
    bool streaming; // the spans bypass the caches; the caller ends with EndStreaming
    void Span(std::int32_t y, std::int32_t left, std::int32_t right) const {
        fill.Run(centre + (y * up + fill.Across(left)), static_cast<std::size_t>(right - left) + 1,
                 streaming);
    }
    void Plot(std::int32_t x, std::int32_t y) const {
        const std::ptrdiff_t offset = y * up + outline.Across(x);
        outline.Put(centre + offset);
        outline.Put(centre - offset);
    }
    void Single(std::int32_t x, std::int32_t y) const {
        outline.Put(centre + (y * up + outline.Across(x)));
    }
};

// The fill writer of any other ellipse.
template <class P> struct ClippedFillOutline {
    BasicImageRef<typename P::ElementType> image;
    std::int64_t cx, cy;
    P fill, outline;
    void Span(std::int32_t y, std::int32_t left, std::int32_t right) const {
        ClippedSpan(image, cx, cy, y, left, right, fill);
    }
    void Plot(std::int32_t x, std::int32_t y) const { ClipTo(image, cx, cy, outline)(x, y); }
    void Single(std::int32_t x, std::int32_t y) const {
        ClipTo(image, cx, cy, outline).Single(x, y);
    }
};

} // namespace ovantra::detail
