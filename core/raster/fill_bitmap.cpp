#include "raster.h"

#include <cstring>

namespace {

// One run of stores over the whole block: width * height / 4 words of 32 bits, the product
// taken as an unsigned 32-bit number as the bitmap's byte count is.
void FillBlock(RowTable rows, std::int32_t width, std::int32_t height, std::uint8_t value) {
    if (width <= 0 || height <= 0) return;
    const std::uint32_t words =
        (static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height)) / 4;
    std::memset(rows[0], value, std::size_t{words} * 4);
}

} // namespace

void ClearBmp(RowTable rows, std::int32_t width, std::int32_t height) {
    FillBlock(rows, width, height, 0);
}

void FillBmp(RowTable rows, std::int32_t width, std::int32_t height, std::int32_t colour) {
    FillBlock(rows, width, height, static_cast<std::uint8_t>(colour));
}
