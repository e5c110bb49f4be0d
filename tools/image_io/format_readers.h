// The format readers behind ReadImage. Each is handed the stream after the signature bytes
// that chose it.
#pragma once

#include "image_reader.h"
#include "indexed_image.h"

#include <algorithm>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

inline constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// in is positioned after the 8 signature bytes.
AnyImage ReadPng(std::istream& in, const std::string& name);

// start holds the first bytes of the file (beginning with "BM"); in continues after them.
PalettedImage ReadBmp(std::istream& in, std::span<const std::uint8_t> start,
                      const std::string& name);

// Makes room for the next row of values: grows the block by doubling, never beyond total, so
// that a file which ends early has cost memory in proportion to what it held.
template <class T>
T* AppendRow(std::vector<T>& pixels, std::size_t rowValues, std::size_t totalValues) {
    const std::size_t used = pixels.size();
    if (used + rowValues > pixels.capacity()) {
        constexpr std::size_t FirstBlock = std::size_t{1} << 16;
        pixels.reserve(std::min(totalValues, std::max({used + rowValues, 2 * used, FirstBlock})));
    }
    pixels.resize(used + rowValues);
    return pixels.data() + used;
}

// The refusal of a size beyond ImageSizeAllowed, for the readers' messages.
std::string SizeLimitReason(std::int64_t width, std::int64_t height);
