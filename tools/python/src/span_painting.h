// The centre rule's drawing of one list row into a tile whose pixel (0, 0) lies at (ox, oy) of
// the whole image, from the library's own spans of the ellipse in the whole image's
// coordinates.
//
// A tile draws a row by moving its centre into the tile's frame, cx - ox, which is the whole
// image's drawing exactly when that difference is exact in double. It is not when the centre
// holds more fraction bits than the difference has room for (a centre near 0 with every bit
// set, in a tile a thousand pixels away): the moved centre is rounded, and a pixel centre at a
// near-tie may change sides. Such rows are painted here instead: FillSpans gives the fill's rows
// as the whole image has them, the outline is the fill's boundary (a filled pixel with a
// horizontal or vertical neighbour outside the fill), the ring the outer fill less the inner,
// the same pixels the library's Outline and Ring write, each once.
#pragma once

#include <ovantra/ovantra.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace ovantra_python {

// Pixels x0 ... x1 of one row; empty when x0 > x1.
struct PixelRun {
    std::int64_t x0 = 0;
    std::int64_t x1 = -1;
};

// Each row's run of a fill, from FillSpans, looked up by row.
class FillRows {
public:
    FillRows() = default;
    explicit FillRows(const ovantra::SubpixelEllipse& e) {
        if (!(e.a > 0 && e.b > 0)) return;
        const std::vector<ovantra::Span> spans = ovantra::FillSpans(e);
        if (spans.empty()) return;
        first_ = spans.front().y;
        runs_.resize(static_cast<std::size_t>(spans.back().y - first_ + 1));
        for (const ovantra::Span& s : spans) runs_[static_cast<std::size_t>(s.y - first_)] = {s.x0, s.x1};
    }
    PixelRun At(std::int64_t y) const {
        if (y < first_ || y >= first_ + static_cast<std::int64_t>(runs_.size())) return {};
        return runs_[static_cast<std::size_t>(y - first_)];
    }

private:
    std::int64_t first_ = 0;
    std::vector<PixelRun> runs_;
};

template <class T>
class SpanPainter {
public:
    SpanPainter(const ovantra::BasicImageRef<T>& image, std::int64_t ox, std::int64_t oy)
        : image_(image), ox_(ox), oy_(oy) {}

    // Rows of the whole image that the tile holds.
    std::int64_t FirstRow() const { return oy_; }
    std::int64_t EndRow() const { return oy_ + image_.height; }

    // Writes pixels x0 ... x1 of row y (whole-image coordinates), clipped to the tile.
    void Paint(std::int64_t y, PixelRun run, const ovantra::BasicColour<T>& colour,
               ovantra::Op op) const {
        const std::int64_t from = std::max(run.x0, ox_);
        const std::int64_t to = std::min(run.x1, ox_ + image_.width - 1);
        T* row = image_.pixels + (y - oy_) * image_.stride;
        for (std::int64_t x = from; x <= to; ++x) {
            T* pixel = row + (x - ox_) * image_.pixelStride;
            for (std::int32_t c = 0; c < image_.channels; ++c) {
                T& value = pixel[c * image_.channelStride];
                const T given = colour.values[c];
                if constexpr (std::is_integral_v<T>) {
                    if (op == ovantra::Op::Xor) value = static_cast<T>(value ^ given);
                    else if (op == ovantra::Op::Or) value = static_cast<T>(value | given);
                    else value = given;
                } else {
                    value = given;
                }
            }
        }
    }

private:
    ovantra::BasicImageRef<T> image_;
    std::int64_t ox_, oy_;
};

// The row's outline pixels of y: the fill's run less the pixels whose four neighbours are
// filled; two runs at most.
inline void BoundaryRuns(const FillRows& fill, std::int64_t y, PixelRun out[2]) {
    const PixelRun row = fill.At(y), above = fill.At(y - 1), below = fill.At(y + 1);
    out[0] = row;
    out[1] = {};
    if (row.x0 > row.x1) return;
    const std::int64_t i0 = std::max({row.x0 + 1, above.x0, below.x0});
    const std::int64_t i1 = std::min({row.x1 - 1, above.x1, below.x1});
    if (i0 > i1) return;
    out[0] = {row.x0, i0 - 1};
    out[1] = {i1 + 1, row.x1};
}

// The outer run less the inner one: two runs at most.
inline void RingRuns(PixelRun outer, PixelRun inner, PixelRun out[2]) {
    out[0] = outer;
    out[1] = {};
    if (inner.x0 > inner.x1 || outer.x0 > outer.x1) return;
    out[0] = {outer.x0, std::min(outer.x1, inner.x0 - 1)};
    out[1] = {std::max(outer.x0, inner.x1 + 1), outer.x1};
}

// Draws e (whole-image coordinates, checked) with paint in Draw's order: fill, outline, or,
// xor; width > 0 makes both outlines the ring of that width.
template <class T>
void PaintFromSpans(const ovantra::BasicImageRef<T>& image, std::int64_t ox, std::int64_t oy,
                    const ovantra::SubpixelEllipse& e, double width,
                    const ovantra::BasicPaint<T>& paint) {
    const SpanPainter<T> painter(image, ox, oy);
    const FillRows fill(e);
    FillRows outer, inner;
    if (width > 0) {
        outer = FillRows({e.cx, e.cy, e.a + width / 2, e.b + width / 2, e.angle});
        inner = FillRows({e.cx, e.cy, e.a - width / 2, e.b - width / 2, e.angle});
    }
    const auto outline = [&](std::int64_t y, const ovantra::BasicColour<T>& colour, ovantra::Op op) {
        PixelRun runs[2];
        if (width > 0) RingRuns(outer.At(y), inner.At(y), runs);
        else BoundaryRuns(fill, y, runs);
        for (const PixelRun& run : runs) painter.Paint(y, run, colour, op);
    };
    for (std::int64_t y = painter.FirstRow(); y < painter.EndRow(); ++y) {
        if (paint.fill) painter.Paint(y, fill.At(y), *paint.fill, ovantra::Op::Set);
        if (paint.outline) outline(y, *paint.outline, ovantra::Op::Set);
        if (paint.orFill) painter.Paint(y, fill.At(y), *paint.orFill, ovantra::Op::Or);
        if (paint.xorOutline) outline(y, *paint.xorOutline, ovantra::Op::Xor);
    }
}

} // namespace ovantra_python
