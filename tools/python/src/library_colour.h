// The library's colour for a checked one.
#pragma once

#include "colour_arg.h"

#include <ovantra/ovantra.h>

#include <cstddef>

namespace ovantra_python {

template <class T>
ovantra::BasicColour<T> LibraryColour(const Colour<T>& colour) {
    ovantra::BasicColour<T> out(colour.values[0]);
    out.channels = colour.count;
    for (std::size_t c = 0; c < colour.values.size(); ++c) out.values[c] = colour.values[c];
    return out;
}

} // namespace ovantra_python
