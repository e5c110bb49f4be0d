// A picture written from flat arrays of precomputed writes: the floor of drawing it, since any
// rasterizer of that picture has to store at least those bytes. The writes are read off our own
// drawing, shape by shape, so the floor's picture is ours byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels x0 ... x1 of rows y0 ... y1 (inclusive) of a block whose rows lie stride bytes apart.
struct BlockBox {
    std::ptrdiff_t x0, y0, x1, y1;
};

// A span: length bytes of colour from offset bytes into the block.
struct FlatSpan {
    std::uint32_t offset;
    std::uint16_t length;
    std::uint8_t colour;
};

class FlatPicture {
public:
    // Reads one shape off a scratch block that is zero but for it: first its fill, drawn alone
    // by drawFill(), then its outline, drawn alone by drawOutline(), each within box. Takes the
    // non-zero runs of each row as the fill's spans and the non-zero pixels as the outline's, and
    // zeroes them again. Either draw may be empty.
    template <class DrawFill, class DrawOutline>
    void Add(std::uint8_t* scratch, std::ptrdiff_t stride, const BlockBox& box,
             std::uint8_t fillColour, std::uint8_t outlineColour, DrawFill&& drawFill,
             DrawOutline&& drawOutline) {
        drawFill();
        TakeRuns(scratch, stride, box, fillColour);
        const std::uint32_t spansEnd = static_cast<std::uint32_t>(spans_.size());
        drawOutline();
        TakePixels(scratch, stride, box);
        shapes_.push_back({spansEnd, static_cast<std::uint32_t>(pixels_.size()), outlineColour});
    }

    // Every shape's spans, in order.
    void Fill(std::uint8_t* block) const;
    // Every shape's outline pixels, in order.
    void Outline(std::uint8_t* block) const;
    // Shape by shape, its spans and then its outline pixels.
    void FillOutlined(std::uint8_t* block) const;

    // Shape by shape, span(offset, length, colour) for each of its spans and then, when
    // outlines is set, pixel(offset, colour) for each of its outline pixels: the same writes for
    // a block of wider pixels, whose offsets count pixels as these count bytes.
    template <class SpanWrite, class PixelWrite>
    void ForEachWrite(bool outlines, SpanWrite&& span, PixelWrite&& pixel) const {
        std::size_t s = 0, p = 0;
        for (const Shape& shape : shapes_) {
            for (; s != shape.spansEnd; ++s)
                span(spans_[s].offset, spans_[s].length, spans_[s].colour);
            if (!outlines) continue;
            for (; p != shape.pixelsEnd; ++p) pixel(pixels_[p], shape.outlineColour);
        }
    }

    std::size_t SpanCount() const { return spans_.size(); }
    std::size_t PixelCount() const { return pixels_.size(); }

private:
    void TakeRuns(std::uint8_t* scratch, std::ptrdiff_t stride, const BlockBox& box,
                  std::uint8_t colour);
    void TakePixels(std::uint8_t* scratch, std::ptrdiff_t stride, const BlockBox& box);

    struct Shape {
        std::uint32_t spansEnd, pixelsEnd;
        std::uint8_t outlineColour;
    };
    std::vector<FlatSpan> spans_;
    std::vector<std::uint32_t> pixels_; // offsets
    std::vector<Shape> shapes_;
};
