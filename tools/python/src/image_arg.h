// The `image` argument of every drawing function: a writable 2-D uint8 numpy array, drawn in
// place. The library takes a row stride only, so views whose columns are not adjacent bytes
// (img[:, ::2], img[::-1, ::-1], img.T) are drawn through a contiguous copy (see DrawRow).
#pragma once

#include <ovantra/ovantra.h>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>

namespace ovantra_python {

struct ImageArg {
    // Pixel (x, y) is at pixels + y * rowStride + x * columnStride.
    std::uint8_t* pixels;
    std::int32_t width;
    std::int32_t height;
    std::ptrdiff_t rowStride;
    std::ptrdiff_t columnStride;

    // True when the library can draw straight into the array.
    bool Direct() const { return columnStride == 1; }
    // Only meaningful when Direct().
    ovantra::ImageRef Ref() const { return {pixels, width, height, rowStride}; }
};

// Checks `image` and describes its memory. Raises TypeError for anything that is not a numpy
// array of dtype uint8, and ValueError for an array that is not 2-D, is read-only or has a side
// longer than 2^31 - 1. The array must be kept alive (and not resized) while the result is used.
ImageArg ImageFromArray(const pybind11::handle& image);

} // namespace ovantra_python
