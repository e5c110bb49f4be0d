// 8-bit paletted images as the render commands pass them to the file encoders and get them
// back from the file readers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A palette in the framework's order: 256 entries of red, green, blue and a spare byte.
using Palette = std::array<std::uint8_t, 1024>;
using PaletteBytes = std::span<const std::uint8_t, 1024>;

// The grey ramp: entry i is red = green = blue = i, spare byte 0.
Palette GreyPalette();

enum class RowOrder {
    BottomUp, // the framework's bitmaps: the first row in memory is the bottom row
    TopDown,  // image files and the library's images: the first row is the top row
};

// A view of width * height palette indices in one block, rows not padded.
struct IndexedImage {
    std::int32_t width;
    std::int32_t height;
    std::span<const std::uint8_t> pixels;
    RowOrder order = RowOrder::BottomUp;

    // Row y counted from the top, whatever the order in memory. The block must hold
    // width * height pixels (CheckBlock).
    std::span<const std::uint8_t> RowFromTop(std::int32_t y) const {
        const std::size_t w = static_cast<std::size_t>(width);
        const std::size_t r =
            static_cast<std::size_t>(order == RowOrder::TopDown ? y : height - 1 - y);
        return pixels.subspan(r * w, w);
    }

    // Throws std::invalid_argument unless the size is positive and the block holds exactly
    // width * height pixels.
    void CheckBlock() const;
};

// An image read from a file: pixels top row first, with the file's palette (missing entries
// black).
struct PalettedImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;
    Palette palette{};

    IndexedImage View() const { return {width, height, pixels, RowOrder::TopDown}; }
};
