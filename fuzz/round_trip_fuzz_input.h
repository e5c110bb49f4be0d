// The layout of one input of image_round_trip_fuzzer: a small paletted image and its palette.
//
//   bytes 0-1    width    uint16, little-endian: 1 + (value modulo 320)
//   byte  2      height   1 + (value modulo 64)
//   byte  3      flags    bit 0: the pixel block is bottom-up in memory; bit 1: each file is
//                         also read cut short, to `cut` bytes modulo its size
//   bytes 4-5    cut      uint16
//   the rest     bytes    the palette (red, green, blue, spare byte for each of the 256 entries)
//                         and then the pixels, taken in turn from these bytes, cycling when they
//                         run out (a single 0 when there are none)
//
// make_round_trip_corpus.py writes seeds in this layout; keep the two in step.
#pragma once

#include "image_io/indexed_image.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

struct RoundTripInput {
    std::int32_t width, height;
    RowOrder order;
    std::optional<std::size_t> cut;
    Palette palette;
    std::vector<std::uint8_t> pixels; // width * height, in the order above
};

inline std::optional<RoundTripInput> DecodeRoundTripInput(const std::uint8_t* data,
                                                          std::size_t size) {
    if (size < 6) return std::nullopt;
    RoundTripInput in{};
    in.width = 1 + (data[0] | data[1] << 8) % 320;
    in.height = 1 + data[2] % 64;
    in.order = (data[3] & 1) != 0 ? RowOrder::BottomUp : RowOrder::TopDown;
    if ((data[3] & 2) != 0) in.cut = static_cast<std::size_t>(data[4] | data[5] << 8);
    // The bytes repeated as often as it takes, and cut to the palette and the pixels.
    std::vector<std::uint8_t> bytes(in.palette.size() + static_cast<std::size_t>(in.width) *
                                                            static_cast<std::size_t>(in.height));
    const std::size_t count = size - 6;
    if (count > 0)
        for (std::size_t at = 0; at < bytes.size(); at += count)
            std::memcpy(bytes.data() + at, data + 6, std::min(count, bytes.size() - at));
    std::memcpy(in.palette.data(), bytes.data(), in.palette.size());
    in.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(in.palette.size()), bytes.end());
    return in;
}
