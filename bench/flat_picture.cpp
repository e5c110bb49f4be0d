/*
 * Turns shapes drawn on a scratch block into lists of byte offsets, then replays them with plain
 * stores. TakeRuns and TakePixels scan a box for non-zero bytes, record them and zero them, so the
 * next shape starts on a blank box. The replay methods walk the lists in recorded order, so a
 * later shape overwrites an earlier one.
 */
#include "bench/flat_picture.h"

#include <cstring>
#include <stdexcept>

namespace {

// Eight pixels at once, so that reading a box of a large ellipse off its scratch block takes a
// fraction of a second.
std::uint64_t Word(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// True when no byte of w is zero.
bool NoZeroByte(std::uint64_t w) {
    constexpr std::uint64_t Low = 0x0101010101010101, High = 0x8080808080808080;
    // Taking 1 from a zero byte sets its top bit, and ~w drops bytes that had it set already: 0x00
    // leaves 0x80, while 0x80 leaves 0. A borrow can mark a wrong byte only above a real zero, so
    // the yes or no is exact.
    return ((w - Low) & ~w & High) == 0;
}

// The first pixel of row[from ... to] (inclusive) that is non-zero (zero), or to + 1.
std::ptrdiff_t Find(const std::uint8_t* row, std::ptrdiff_t from, std::ptrdiff_t to,
                    bool nonZero) {
    // A word is read only while x + 7 <= to, so nothing past the range is touched; the byte loop
    // then finds the place within the word or covers the tail.
    std::ptrdiff_t x = from;
    // Whole words that cannot hold the pixel sought are passed over.
    for (; x + 8 <= to + 1; x += 8) {
        const std::uint64_t w = Word(row + x);
        if (nonZero ? w != 0 : !NoZeroByte(w)) break;
    }
    for (; x <= to; ++x)
        if ((row[x] != 0) == nonZero) return x;
    return x;
}

std::uint32_t Offset(std::ptrdiff_t y, std::ptrdiff_t stride, std::ptrdiff_t x) {
    const std::ptrdiff_t offset = y * stride + x;
    if (offset < 0 || offset > std::ptrdiff_t{UINT32_MAX})
        throw std::length_error("FlatPicture: a block beyond 4 GB");
    return static_cast<std::uint32_t>(offset);
}

} // namespace

void FlatPicture::TakeRuns(std::uint8_t* scratch, std::ptrdiff_t stride, const BlockBox& box,
                           std::uint8_t colour) {
    for (std::ptrdiff_t y = box.y0; y <= box.y1; ++y) {
        std::uint8_t* const row = scratch + y * stride;
        for (std::ptrdiff_t x = box.x0;;) {
            const std::ptrdiff_t start = Find(row, x, box.x1, true);
            if (start > box.x1) break;
            // The end is exclusive: for 0 0 5 5 5 0 the run starts at 2, ends at 5 and has length
            // 3.
            const std::ptrdiff_t end = Find(row, start, box.x1, false);
            if (end - start > UINT16_MAX) throw std::length_error("FlatPicture: a span too long");
            spans_.push_back(
                {Offset(y, stride, start), static_cast<std::uint16_t>(end - start), colour});
            std::memset(row + start, 0, static_cast<std::size_t>(end - start));
            x = end;
        }
    }
}

void FlatPicture::TakePixels(std::uint8_t* scratch, std::ptrdiff_t stride, const BlockBox& box) {
    for (std::ptrdiff_t y = box.y0; y <= box.y1; ++y) {
        std::uint8_t* const row = scratch + y * stride;
        for (std::ptrdiff_t x = Find(row, box.x0, box.x1, true); x <= box.x1;
             x = Find(row, x + 1, box.x1, true)) {
            pixels_.push_back(Offset(y, stride, x));
            row[x] = 0;
        }
    }
}

void FlatPicture::Fill(std::uint8_t* block) const {
    for (const FlatSpan& s : spans_) std::memset(block + s.offset, s.colour, s.length);
}

void FlatPicture::Outline(std::uint8_t* block) const {
    // The ends are running totals, so p carries on across shapes: with ends 4 and 9 the second
    // shape takes pixels 4 to 8.
    std::size_t p = 0;
    for (const Shape& shape : shapes_)
        for (; p != shape.pixelsEnd; ++p) block[pixels_[p]] = shape.outlineColour;
}

void FlatPicture::FillOutlined(std::uint8_t* block) const {
    // Both cursors advance shape by shape, so a later fill can cover an earlier outline, which
    // Fill followed by Outline would not reproduce.
    std::size_t s = 0, p = 0;
    for (const Shape& shape : shapes_) {
        for (; s != shape.spansEnd; ++s)
            std::memset(block + spans_[s].offset, spans_[s].colour, spans_[s].length);
        for (; p != shape.pixelsEnd; ++p) block[pixels_[p]] = shape.outlineColour;
    }
}
