// 8-bit paletted BMP files: a BITMAPINFOHEADER image with 256 colours and bottom-up rows, the
// layout the framework's own bitmaps use in memory.
#pragma once

#include "indexed_image.h"

#include <cstdint>
#include <vector>

// The whole file. Rows are padded to 4 bytes as the format requires. Throws
// std::invalid_argument for an empty image, a pixel block of the wrong size, or an image too
// large for the format's 32-bit sizes.
std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image, PaletteBytes palette);
