#include "draw.h"

#include "ellipse_box.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ovantra_python {

namespace {

// Marks in the scratch mask: which of the row's operations reached a pixel. XOR flips its bit,
// so the mask holds the parity of the flips, which is all an XOR outline leaves behind.
constexpr std::uint8_t FillMark = 1;
constexpr std::uint8_t OutlineMark = 2;
constexpr std::uint8_t XorMark = 4;

// The library draws into a contiguous mask of the part of the ellipse's box that lies in the
// image; the marks are then replayed onto the strided array. Drawing is a set of pixels per
// operation, so this writes the same pixels, with the same values, as drawing in place would.
void DrawThroughMask(const ImageArg& image, const ListEllipse& row) {
    // The centre's pixel, as the drawing rule takes it; moved into the mask's frame below,
    // where it is a whole number and needs no more rounding.
    const std::int32_t cx = CentrePixel(row.cx, "cx");
    const std::int32_t cy = CentrePixel(row.cy, "cy");
    const Box box = EllipseBox({cx, cy, row.a, row.b, row.angle});
    const std::int64_t x0 = std::max<std::int64_t>(box.x0, 0);
    const std::int64_t y0 = std::max<std::int64_t>(box.y0, 0);
    const std::int64_t x1 = std::min<std::int64_t>(box.x1, image.width - 1);
    const std::int64_t y1 = std::min<std::int64_t>(box.y1, image.height - 1);
    if (x0 > x1 || y0 > y1) return;
    const auto width = static_cast<std::int32_t>(x1 - x0 + 1);
    const auto height = static_cast<std::int32_t>(y1 - y0 + 1);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * height, 0);

    ListEllipse marked = row;
    marked.cx = static_cast<double>(cx - x0);
    marked.cy = static_cast<double>(cy - y0);
    if (row.fill) marked.fill = FillMark;
    if (row.outline) marked.outline = OutlineMark;
    if (row.xorOutline) marked.xorOutline = XorMark;
    DrawListEllipse({mask.data(), width, height, width}, marked);

    const std::uint8_t* m = mask.data();
    for (std::int64_t y = y0; y <= y1; ++y) {
        std::uint8_t* line = image.pixels + y * image.rowStride;
        for (std::int64_t x = x0; x <= x1; ++x, ++m) {
            if (*m == 0) continue;
            std::uint8_t& pixel = line[x * image.columnStride];
            if (*m & OutlineMark) {
                pixel = *row.outline;
            } else if (*m & FillMark) {
                pixel = *row.fill;
            }
            if (*m & XorMark) pixel ^= *row.xorOutline;
        }
    }
}

} // namespace

void CheckRow(const ListEllipse& row) {
    // Every check comes before anything is drawn, and an empty image draws nothing.
    DrawListEllipse({nullptr, 0, 0, 0}, row);
}

void DrawRow(const ImageArg& image, const ListEllipse& row) {
    if (image.width == 0 || image.height == 0) return;
    if (image.Direct()) {
        DrawListEllipse(image.Ref(), row);
    } else {
        DrawThroughMask(image, row);
    }
}

} // namespace ovantra_python
