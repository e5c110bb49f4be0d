// 8-bit paletted BMP files: a BITMAPINFOHEADER image with 256 colours and bottom-up rows, the
// layout the framework's own bitmaps use in memory.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// A palette in the framework's order: 256 entries of red, green, blue and a spare byte.
using PaletteBytes = std::span<const std::uint8_t, 1024>;

// An 8-bit image as one block of width * height palette indices, bottom row first, rows not
// padded.
struct IndexedImage {
    std::int32_t width;
    std::int32_t height;
    std::span<const std::uint8_t> pixels;
};

// The whole file. Rows are padded to 4 bytes as the format requires.
std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image, PaletteBytes palette);

// The grey ramp: entry i is red = green = blue = i.
std::array<std::uint8_t, 1024> GreyPalette();
