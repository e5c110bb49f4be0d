/*
 * Copies a palette-indexed bitmap onto a surface of 32-bit pixels, clipped to the surface's edges.
 * Draw looks up each index in the bitmap's colour table, then Changed tells the surface first and
 * the canvas's own listener second.
 */
#include "framework/core/graphics.h"

#include <algorithm>

TSurface::TSurface(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0) throw EInvalidGraphicOperation("Invalid surface size");
    // Each pixel starts as opaque white. The sides are widened before the multiplication so that
    // it is not done in int.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
}

TCanvas::TCanvas(TSurface* surface) : surface_(surface), font_(std::make_unique<TFont>()) {}

TCanvas::~TCanvas() = default;

void TCanvas::Draw(int x, int y, const TBitmap* bitmap) {
    if (surface_ == nullptr) throw EInvalidGraphicOperation("Canvas does not allow drawing");
    if (bitmap == nullptr || bitmap->Width() == 0 || bitmap->Height() == 0) return;

    // Work in 64 bits: x + width may leave the int range for far-off positions.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    // With x = -3, a bitmap 10 wide and a surface 5 wide, x0 is 0 and x1 is min(7, 5) = 5, so
    // source columns 3 to 7 are drawn.
    const std::int64_t x1 =
        std::min<std::int64_t>(std::int64_t{x} + bitmap->Width(), surface_->Width());
    const std::int64_t y1 =
        std::min<std::int64_t>(std::int64_t{y} + bitmap->Height(), surface_->Height());
    if (x0 < x1 && y0 < y1) {
        for (std::int64_t sy = y0; sy < y1; ++sy) {
            const std::uint8_t* src = bitmap->ScanLine(static_cast<int>(sy - y));
            for (std::int64_t sx = x0; sx < x1; ++sx)
                surface_->SetPixel(static_cast<int>(sx), static_cast<int>(sy),
                                   bitmap->Colour(src[sx - x]));
        }
    }
    // Reached even when the bitmap lies wholly outside the surface.
    Changed();
}

void TCanvas::Changed() {
    surface_->Changed();
    if (OnChange) OnChange(this);
}
