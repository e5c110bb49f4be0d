/*
 * Encodes whole images to PNG in memory by driving PngRowWriter with a sink that appends to a
 * vector. Each encoder checks the pixel block first, because the row writer gets bare pointers,
 * and returns the bytes only after Finish.
 */
#include "png_writer.h"

#include "png_row_writer.h"

#include <new>

namespace {

// The sink that collects the file in memory. A failure to grow the block is std::bad_alloc.
PngByteSink Into(std::vector<std::uint8_t>& bytes) {
    // Captures by reference, so the vector must outlive the writer that holds this sink.
    return [&bytes](std::span<const std::uint8_t> data) {
        bytes.insert(bytes.end(), data.begin(), data.end());
    };
}

} // namespace

std::vector<std::uint8_t> EncodePng(const IndexedImage& image, PaletteBytes palette) {
    image.CheckBlock();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(image.pixels.size() / 4 + 2048);
    PngRowLayout layout{static_cast<std::uint32_t>(image.width),
                        static_cast<std::uint32_t>(image.height), Palette{}};
    std::copy(palette.begin(), palette.end(), layout.palette->begin());
    PngRowWriter writer(layout, Into(bytes));
    // One row per call, since a bottom-up block is walked backwards; with a count of 1 the stride
    // is only multiplied by zero.
    for (std::int32_t y = 0; y < image.height; ++y)
        writer.WriteRows(image.RowFromTop(y).data(), 1, 0);
    writer.Finish();
    return bytes;
}

std::vector<std::uint8_t> EncodePng(const Grey16Image& image) {
    image.CheckBlock();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(image.pixels.size() / 2 + 2048);
    PngRowWriter writer({static_cast<std::uint32_t>(image.width),
                         static_cast<std::uint32_t>(image.height), std::nullopt},
                        Into(bytes));
    // The stride is in bytes: a width of 5 gives 10.
    writer.WriteRows(image.pixels.data(), static_cast<std::uint32_t>(image.height),
                     static_cast<std::ptrdiff_t>(image.width) * 2);
    writer.Finish();
    return bytes;
}
