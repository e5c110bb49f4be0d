#include "draw.h"

#include "list/list_drawing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ovantra_python {

namespace {

ovantra::Paint PaintOf(const ListEllipse& row) {
    return {row.fill, row.outline, row.xorOutline};
}

// The library writes only inside Bounds, so drawing into a copy of the view's pixels there, with
// the centre moved into the copy's frame, writes the same values as drawing in place would.
void DrawThroughScratch(const ImageArg& image, const ovantra::Ellipse& e,
                        const ovantra::Paint& paint) {
    const ovantra::Box box = ovantra::Bounds(e);
    const std::int64_t x0 = std::max<std::int64_t>(box.x0, 0);
    const std::int64_t y0 = std::max<std::int64_t>(box.y0, 0);
    const std::int64_t x1 = std::min<std::int64_t>(box.x1, image.width - 1);
    const std::int64_t y1 = std::min<std::int64_t>(box.y1, image.height - 1);
    if (x0 > x1 || y0 > y1) return;
    const auto width = static_cast<std::int32_t>(x1 - x0 + 1);
    const auto height = static_cast<std::int32_t>(y1 - y0 + 1);
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));

    std::uint8_t* s = scratch.data();
    for (std::int64_t y = y0; y <= y1; ++y) {
        const std::uint8_t* line = image.pixels + y * image.rowStride;
        for (std::int64_t x = x0; x <= x1; ++x) *s++ = line[x * image.columnStride];
    }

    // x0 > 0 only when the box starts right of column 0, so the moved centre stays in range.
    ovantra::Ellipse moved = e;
    moved.cx = static_cast<std::int32_t>(e.cx - x0);
    moved.cy = static_cast<std::int32_t>(e.cy - y0);
    ovantra::Draw({scratch.data(), width, height, width}, moved, paint);

    // Only the pixels that the drawing changed are written.
    s = scratch.data();
    for (std::int64_t y = y0; y <= y1; ++y) {
        std::uint8_t* line = image.pixels + y * image.rowStride;
        for (std::int64_t x = x0; x <= x1; ++x, ++s) {
            std::uint8_t& pixel = line[x * image.columnStride];
            if (pixel != *s) pixel = *s;
        }
    }
}

} // namespace

ovantra::Ellipse PlacedEllipse(const ListEllipse& row) {
    return {CentrePixel(row.cx, "cx"), CentrePixel(row.cy, "cy"), row.a, row.b, row.angle};
}

void CheckRow(const ListEllipse& row) {
    // Every check comes before anything is drawn, and an empty image draws nothing.
    ovantra::Draw({nullptr, 0, 0, 0}, PlacedEllipse(row), PaintOf(row));
}

void DrawRow(const ImageArg& image, const ListEllipse& row) {
    if (image.width == 0 || image.height == 0) return;
    const ovantra::Ellipse e = PlacedEllipse(row);
    if (image.Direct()) {
        ovantra::Draw(image.Ref(), e, PaintOf(row));
    } else {
        DrawThroughScratch(image, e, PaintOf(row));
    }
}

} // namespace ovantra_python
