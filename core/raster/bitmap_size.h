// The sizes that bitmaps drawn through a row table are given: the width rounded up to a multiple
// of 8 and the height up to an even number. Rows of such a width need no padding, so the rows
// form one block that ClearBmp and FillBmp cover with whole 32-bit words.
#pragma once

#include <cstdint>

// The smallest multiple of 8 that is not below width; width must be at least 0.
constexpr std::int64_t RoundBitmapWidth(std::int64_t width) {
    return (width + 7) & ~std::int64_t{7};
}

// The smallest even number that is not below height; height must be at least 0.
constexpr std::int64_t RoundBitmapHeight(std::int64_t height) {
    return (height + 1) & ~std::int64_t{1};
}
