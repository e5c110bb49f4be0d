// 16-bit greyscale images: what draw writes and reads back at 16 bits per pixel, where each
// value is a grey level or, more often, a label of up to 65535 objects.
#pragma once

#include <cstdint>
#include <vector>

// width * height values, top row first, rows not padded.
struct Grey16Image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint16_t> pixels;

    // Throws std::invalid_argument unless the size is positive and the block holds exactly
    // width * height values.
    void CheckBlock() const;
};
