// A plain 8-bit bitmap with its row table, for drawing without a window: one block of
// width * height bytes, bottom row first, as the framework's device-independent bitmaps lay
// out their rows.
#pragma once

#include "raster.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class RowBitmap {
public:
    RowBitmap(std::int32_t width, std::int32_t height);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    RowTable Rows() { return rows_.data(); }

    // Pixel (x, y), y counted upward from the bottom row.
    std::uint8_t& At(std::int32_t x, std::int32_t y) { return rows_[y][x]; }
    std::uint8_t At(std::int32_t x, std::int32_t y) const { return rows_[y][x]; }

    // The whole block, bottom row first.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

private:
    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t*> rows_;
};
