// The pixel types that the library is built for: X(T) for each, to instantiate the public
// templates. The same list as IsPixelType in the public header.
#pragma once

#include <cstdint>

#define OVANTRA_FOR_EACH_PIXEL_TYPE(X)                                                             \
    X(std::int8_t)                                                                                 \
    X(std::int16_t)                                                                                \
    X(std::int32_t)                                                                                \
    X(std::int64_t)                                                                                \
    X(std::uint8_t)                                                                                \
    X(std::uint16_t)                                                                               \
    X(std::uint32_t)                                                                               \
    X(std::uint64_t)                                                                               \
    X(float)                                                                                       \
    X(double)
