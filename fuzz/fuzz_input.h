// The layout of one fuzz input: the arguments of DrawEllipse as raw bytes, so that every double
// (NaN, infinities, denormals, huge values) and every mode value can be reached.
//
//   bytes  0-7   a       double, little-endian
//   bytes  8-15  b       double
//   bytes 16-23  angle   double
//   byte  24     mode    0-0xF7: the low two bits pick emSet ... emFill;
//                        0xF8-0xFF: one of eight values outside the enumeration
//   bytes 25-28  colour  int32, little-endian (only the low byte may reach a pixel)
//   byte  29     background of the bitmap
//   byte  30     flags   bit 0: pass a null edge table
//                        bit 1: leave the fault flags raised before each call
//
// make_corpus.py writes seeds in this layout; keep the two in step.
#pragma once

#include "raster/raster.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

struct FuzzInput {
    double a, b, angle;
    EllipseMode mode;
    std::int32_t colour;
    std::uint8_t background;
    bool nullEdges;
    bool pendingFaults;
};

inline constexpr std::size_t FuzzInputSize = 31;

inline std::optional<FuzzInput> DecodeFuzzInput(const std::uint8_t* data, std::size_t size) {
    if (size < FuzzInputSize) return std::nullopt;
    // 0x103 has valid low bits: a mode check that masks would let it through.
    constexpr std::int32_t OutOfRange[8] = {4, 5, -1, -2, 0x100, 0x103, INT32_MIN, INT32_MAX};
    FuzzInput in{};
    std::memcpy(&in.a, data + 0, 8);
    std::memcpy(&in.b, data + 8, 8);
    std::memcpy(&in.angle, data + 16, 8);
    const std::uint8_t mode = data[24];
    in.mode = static_cast<EllipseMode>(mode < 0xF8 ? mode & 3 : OutOfRange[mode & 7]);
    std::memcpy(&in.colour, data + 25, 4);
    in.background = data[29];
    in.nullEdges = (data[30] & 1) != 0;
    in.pendingFaults = (data[30] & 2) != 0;
    return in;
}
