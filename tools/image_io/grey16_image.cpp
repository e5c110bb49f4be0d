/*
 * Checks a 16-bit image's sides first, so that the size_t casts in the product never see a
 * negative.
 */
#include "grey16_image.h"

#include <stdexcept>

void Grey16Image::CheckBlock() const {
    if (width <= 0 || height <= 0) throw std::invalid_argument("an image needs a positive size");
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("pixel block does not match the image size");
}
