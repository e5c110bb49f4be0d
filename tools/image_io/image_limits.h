// The largest image the draw command makes or reads: it has to fit in memory once, with its
// encoded file beside it, on an ordinary machine.
#pragma once

#include <cstdint>

inline constexpr std::int32_t MaxImageSide = 32768;
inline constexpr std::int64_t MaxImagePixels = std::int64_t{1} << 28;

// Each side 1 ... MaxImageSide, at most MaxImagePixels in all.
constexpr bool ImageSizeAllowed(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= MaxImageSide && height <= MaxImageSide &&
           width * height <= MaxImagePixels;
}
