/*
 * The pixel block gets its full size before any row pointer into it is taken, because growing it
 * later could move it and leave them dangling.
 */
#include "row_bitmap.h"

#include <stdexcept>

RowBitmap::RowBitmap(std::int32_t width, std::int32_t height) : width_(width), height_(height) {
    if (width < 0 || height < 0) throw std::invalid_argument("bitmap size must not be negative");
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    rows_.resize(static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y)
        rows_[static_cast<std::size_t>(y)] = pixels_.data() + static_cast<std::size_t>(y) * width;
}
