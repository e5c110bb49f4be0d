/*
 * Keeps an image of one byte per pixel in a single bottom-up block, together with a 256-entry
 * colour table that turns each byte into a colour. Changes of size, format and palette all end in
 * Remake, which builds a fresh block, copies the overlapping pixels and then runs rowsMoved_ and
 * OnChange. A pointer from ScanLine is therefore good only until the next such change.
 */
#include "framework/core/graphics.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {
std::int64_t StrideFor(int width) {
    // Rounds up to a multiple of four, so width 5 gives 8 and width 8 stays 8. The sum is done in
    // 64 bits because CheckSize calls this with widths not yet known to be small.
    return (std::int64_t{width} + 3) & ~std::int64_t{3};
}

// Until a palette is assigned, index i shows as grey level i.
void LoadGreyTable(std::uint32_t (&colours)[256]) {
    for (std::uint32_t i = 0; i < 256; ++i) colours[i] = 0xFF000000u | i << 16 | i << 8 | i;
}
} // namespace

TBitmap::TBitmap() {
    LoadGreyTable(colours_);
}

TBitmap::~TBitmap() {
    // An assigned palette belongs to the bitmap from SetPalette on.
    if (palette_ != nullptr) DeleteObject(palette_);
}

void TBitmap::CheckSize(int width, int height) {
    if (width < 0 || height < 0 || width > MaxSide || height > MaxSide ||
        StrideFor(width) * height > MaxBytes)
        throw EInvalidGraphicOperation("Invalid bitmap size " + std::to_string(width) + " x " +
                                       std::to_string(height));
}

void TBitmap::SetWidth(int width) {
    SetSize(width, height_);
}

void TBitmap::SetHeight(int height) {
    SetSize(width_, height);
}

void TBitmap::SetSize(int width, int height) {
    if (width == width_ && height == height_) return;
    CheckSize(width, height);
    Remake(width, height);
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format != pfDevice && format != pf8bit)
        throw EInvalidGraphicOperation("Unsupported pixel format");
    if (format == format_) return;
    format_ = format;
    Remake(width_, height_);
}

void TBitmap::SetPalette(HPALETTE palette) {
    // Without this return, assigning the current handle again would delete the very palette that
    // is to be kept.
    if (palette == palette_) return;
    // Zeroed so that a palette of fewer than 256 entries leaves the remaining indices opaque
    // black.
    PALETTEENTRY entries[256] = {};
    if (palette != nullptr) {
        // Checked before any member changes, so a bad handle leaves the old palette and colours in
        // place.
        if (!IsPalette(ToGdiObject(palette)))
            throw EInvalidGraphicOperation("Invalid palette handle");
        GetPaletteEntries(palette, 0, 256, entries);
    }
    if (palette_ != nullptr) DeleteObject(palette_);
    palette_ = palette;
    if (palette != nullptr) {
        for (int i = 0; i < 256; ++i)
            colours_[i] = 0xFF000000u | std::uint32_t{entries[i].peRed} << 16 |
                          std::uint32_t{entries[i].peGreen} << 8 | entries[i].peBlue;
    } else {
        LoadGreyTable(colours_);
    }
    // The size stays the same, so all pixels are kept, but they move to a new address and both
    // callbacks run.
    Remake(width_, height_);
}

int TBitmap::RowStride() const {
    return static_cast<int>(StrideFor(width_));
}

std::uint8_t* TBitmap::ScanLine(int row) {
    return const_cast<std::uint8_t*>(std::as_const(*this).ScanLine(row));
}

const std::uint8_t* TBitmap::ScanLine(int row) const {
    if (row < 0 || row >= height_) throw EInvalidGraphicOperation("Scan line index out of range");
    // Bottom-up: the top row is the last one in the block.
    return pixels_.get() + static_cast<std::ptrdiff_t>(height_ - 1 - row) * RowStride();
}

void TBitmap::Remake(int width, int height) {
    const std::int64_t stride = StrideFor(width);
    const std::size_t bytes = static_cast<std::size_t>(stride * height);
    // The new block exists before the old one goes, so its address always differs.
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[bytes == 0 ? 1 : bytes]());
    const int keepWidth = std::min(width, width_);
    const int keepHeight = std::min(height, height_);
    // Rows pair up by their index from the top, which keeps the picture at the top left; added
    // area holds index 0. Growing from height 2 to 3, row 0 moves from block row 1 to block row 2.
    for (int r = 0; r < keepHeight; ++r) {
        // ScanLine works with the old block, height_ and width_, so those members may change only
        // after this loop.
        const std::uint8_t* from = ScanLine(r);
        std::uint8_t* to = block.get() + static_cast<std::ptrdiff_t>(height - 1 - r) * stride;
        std::memcpy(to, from, static_cast<std::size_t>(keepWidth));
    }
    pixels_ = std::move(block);
    width_ = width;
    height_ = height;
    // Runs after the members are set, so the callbacks already see the new block and size.
    if (rowsMoved_) rowsMoved_();
    if (OnChange) OnChange(this);
}
