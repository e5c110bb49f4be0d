// PNG files through libpng: 8-bit indexed (IHDR, a PLTE chunk of all 256 palette entries, the
// image data, IEND) and 16-bit greyscale (no palette).
#pragma once

#include "grey16_image.h"
#include "indexed_image.h"

#include <cstdint>
#include <vector>

// The whole file. Both throw std::invalid_argument for an empty image or a pixel block of the
// wrong size, std::bad_alloc when memory runs out, and std::runtime_error should libpng itself
// fail.
std::vector<std::uint8_t> EncodePng(const IndexedImage& image, PaletteBytes palette);
std::vector<std::uint8_t> EncodePng(const Grey16Image& image);
