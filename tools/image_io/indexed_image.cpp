/*
 * Builds the grey ramp and checks an index block against its declared size.
 */
#include "indexed_image.h"

#include <algorithm>
#include <stdexcept>

Palette GreyPalette() {
    Palette palette{};
    for (std::size_t i = 0; i < 256; ++i)
        std::fill_n(palette.begin() + static_cast<std::ptrdiff_t>(4 * i), 3,
                    static_cast<std::uint8_t>(i));
    return palette;
}

void IndexedImage::CheckBlock() const {
    if (width <= 0 || height <= 0) throw std::invalid_argument("an image needs a positive size");
    // The sizes are widened before multiplying: 65536 x 65536 would overflow std::int32_t, while
    // std::size_t holds it where 64 bits wide.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("pixel block does not match the image size");
}
