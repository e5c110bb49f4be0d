// The pixels of an outline drawn on a fuzz canvas, for the shape checks (testing/shapes).
#pragma once

#include "fuzz_canvas.h"
#include "testing/shapes/pixel_set.h"

#include <cstdint>
#include <vector>

// Every pixel of the box that no longer holds the background, in row-major order.
inline std::vector<shape_checks::Pixel> ChangedPixels(const FuzzCanvas& canvas) {
    const EllipseExtent& box = canvas.Box();
    const std::uint8_t bg = canvas.Background();
    std::vector<shape_checks::Pixel> pixels;
    for (std::int32_t y = -box.halfHeight; y <= box.halfHeight; ++y)
        for (std::int32_t x = canvas.NextOtherThan(y, -box.halfWidth, box.halfWidth, bg);
             x <= box.halfWidth; x = canvas.NextOtherThan(y, x + 1, box.halfWidth, bg))
            pixels.push_back({x, y});
    return pixels;
}
