// 8-bit indexed PNG files through libpng: IHDR, a PLTE chunk of all 256 palette entries, the
// image data, IEND.
#pragma once

#include "indexed_image.h"

#include <cstdint>
#include <vector>

// The whole file. Throws std::invalid_argument for an empty image or a pixel block of the
// wrong size, std::bad_alloc when memory runs out, and std::runtime_error should libpng
// itself fail.
std::vector<std::uint8_t> EncodePng(const IndexedImage& image, PaletteBytes palette);
