// One line of an ellipse list: what draw reads from a line and DrawListEllipse draws.
#pragma once

#include <cstdint>
#include <optional>

struct ListEllipse {
    // The centre in image coordinates: x to the right from the left column, y downward from the
    // top row. Drawn at the nearest pixel, ties to even.
    double cx = 0;
    double cy = 0;
    // Semi-axes in pixels, in either order.
    double a = 0;
    double b = 0;
    // Radians, turning the a-axis counter-clockwise as seen.
    double angle = 0;
    // Palette indices; an empty one is not drawn.
    std::optional<std::uint8_t> fill;
    std::optional<std::uint8_t> outline;
    std::optional<std::uint8_t> xorOutline;
};
