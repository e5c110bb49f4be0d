// The `image` argument of every drawing function: a writable numpy array of one of the
// PixelTypes, H x W or H x W x C (C = 1 ... 4 channels), drawn in place through its own strides.
#pragma once

#include "pixel_type.h"

#include <ovantra/ovantra.h>

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace ovantra_python {

struct ImageArg {
    PixelType type;
    // Element (x, y, c) is at pixels + y * rowStride + x * pixelStride + c * channelStride,
    // in elements, as the library counts them.
    void* pixels;
    std::int32_t width;
    std::int32_t height;
    std::ptrdiff_t rowStride;
    std::ptrdiff_t pixelStride;
    std::int32_t channels;
    std::ptrdiff_t channelStride;

    bool Empty() const { return width == 0 || height == 0; }

    template <class T>
    ovantra::BasicImageRef<T> Ref() const {
        return {static_cast<T*>(pixels), width, height, rowStride, pixelStride, channels,
                channelStride};
    }
};

// Checks `image` for function (the name that messages start with) and describes its memory.
// Raises TypeError for anything but a numpy array of a supported, native-order dtype, and
// ValueError for a wrong number of dimensions or channels, a read-only array, a side longer than
// 2^31 - 1, strides that are not whole elements, or pixels that share memory (a zero stride).
// The array must stay alive, unresized, while the result is used.
ImageArg ImageFromArray(const pybind11::handle& image, const std::string& function);

} // namespace ovantra_python
