// Colours checked against the image they are drawn into: a value that the image's element type
// cannot hold exactly in range is refused, never wrapped or clamped. Integer images take
// integers (and bools); bool images take 0, 1, False and True; float images take any number.
#pragma once

#include "image_arg.h"

#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <string>

namespace ovantra_python {

// One value per channel of the image, in the image's element type.
template <class T>
struct Colour {
    std::array<T, 4> values{};
    std::int32_t count = 1;
};

// A colour argument: one number, drawn into every channel, or a sequence of one number per
// channel. where names it in messages ("fill: colour"). Raises TypeError for what is not a
// number, or a float for an integer image, and ovantra::Error for a number out of range or a
// sequence of the wrong length.
template <class T>
Colour<T> ColourFromObject(const pybind11::handle& colour, const ImageArg& image,
                           const std::string& where);

// One value of a list's colour column, checked for an image of the given type; where names
// it ("row 3: column 'fill'"). Floats must be whole numbers for integer images. Throws
// ovantra::Error.
template <class T>
T ColourFromInteger(long long value, PixelType type, const std::string& where);
template <class T>
T ColourFromUnsigned(unsigned long long value, PixelType type, const std::string& where);
template <class T>
T ColourFromFloat(double value, PixelType type, const std::string& where);

} // namespace ovantra_python
