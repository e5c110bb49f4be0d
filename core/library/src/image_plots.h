// Plot routines that draw the traced points into an ImageRef, with the image's rows top first:
// the trace's point (x, y), y up, is pixel (cx + x, cy - y), and its mirror (cx - x, cy + y).
// Each draws a point and its mirror as operator()(x, y), a point alone as Single(x, y).
#pragma once

#include <ovantra/ovantra.h>

#include <cstddef>
#include <cstdint>

namespace ovantra::detail {

struct SetPixel {
    std::uint8_t colour;
    void operator()(std::uint8_t& pixel) const { pixel = colour; }
};

struct XorPixel {
    std::uint8_t colour;
    void operator()(std::uint8_t& pixel) const { pixel ^= colour; }
};

// For an ellipse whose box lies wholly inside the image: every point is addressed from the
// centre pixel without a test, as the raw routine does through its row table.
template <class Op> struct InsidePixelPair {
    std::uint8_t* centre;
    std::ptrdiff_t stride;
    Op op;
    void operator()(std::int32_t x, std::int32_t y) const {
        const std::ptrdiff_t down = static_cast<std::ptrdiff_t>(y) * stride;
        op(centre[x - down]);
        op(centre[down - x]);
    }
    // The point without its mirror.
    void Single(std::int32_t x, std::int32_t y) const {
        op(centre[x - static_cast<std::ptrdiff_t>(y) * stride]);
    }
};

// For any other ellipse: positions in 64 bits, since the centre may lie anywhere in int32, and
// only the pixels inside the image are touched.
template <class Op> struct ClippedPixelPair {
    std::uint8_t* pixels;
    std::uint64_t width, height;
    std::ptrdiff_t stride;
    std::int64_t cx, cy;
    Op op;
    void Plot(std::int64_t px, std::int64_t py) const {
        if (static_cast<std::uint64_t>(px) < width && static_cast<std::uint64_t>(py) < height)
            op(pixels[static_cast<std::ptrdiff_t>(py) * stride + static_cast<std::ptrdiff_t>(px)]);
    }
    void operator()(std::int32_t x, std::int32_t y) const {
        Plot(cx + x, cy - y);
        Plot(cx - x, cy + y);
    }
    // The point without its mirror.
    void Single(std::int32_t x, std::int32_t y) const { Plot(cx + x, cy - y); }
};

template <class Op>
ClippedPixelPair<Op> ClipTo(const ImageRef& image, std::int64_t cx, std::int64_t cy, Op op) {
    return {image.pixels,
            static_cast<std::uint64_t>(image.width),
            static_cast<std::uint64_t>(image.height),
            image.stride,
            cx,
            cy,
            op};
}

} // namespace ovantra::detail
