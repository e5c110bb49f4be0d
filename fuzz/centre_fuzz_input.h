// The layout of one input of centre_rule_fuzzer: a call of the centre rule with every argument
// as raw bytes, so that any double reaches it, on an image of up to 64 x 64 pixels.
//
//   bytes  0-7   cx       double, little-endian
//   bytes  8-15  cy       double
//   bytes 16-23  a        double
//   bytes 24-31  b        double
//   bytes 32-39  angle    double
//   bytes 40-47  width    double, the ring's width
//   byte  48     image width, modulo 65: 0 ... 64
//   byte  49     image height, modulo 65
//   byte  50     call     bits 0-2: Fill, Outline, OutlineXor, FillOutlined, Ring, Draw,
//                         FillSpans (mod 7); bits 3-4: the caller's floating-point environment
//                         (nearest, upward, toward zero with x87 double precision, downward);
//                         bit 5: rows bottom-up (negative stride)
//   byte  51     colour   the fill or only colour (made odd, so never the background 0)
//
// make_centre_corpus.py writes seeds in this layout; keep the two in step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

enum class CentreCall { Fill, Outline, OutlineXor, FillOutlined, Ring, Draw, FillSpans };

struct CentreFuzzInput {
    double cx, cy, a, b, angle, width;
    std::int32_t imageWidth, imageHeight;
    CentreCall call;
    int environment; // 0 ... 3
    bool bottomUp;
    std::uint8_t colour;
};

inline constexpr std::size_t CentreFuzzInputSize = 52;

inline std::optional<CentreFuzzInput> ParseCentreFuzzInput(const std::uint8_t* data,
                                                           std::size_t size) {
    if (size < CentreFuzzInputSize) return std::nullopt;
    CentreFuzzInput in{};
    double* const doubles[] = {&in.cx, &in.cy, &in.a, &in.b, &in.angle, &in.width};
    for (int i = 0; i < 6; ++i) std::memcpy(doubles[i], data + 8 * i, 8);
    in.imageWidth = data[48] % 65;
    in.imageHeight = data[49] % 65;
    in.call = static_cast<CentreCall>((data[50] & 7) % 7);
    in.environment = (data[50] >> 3) & 3;
    in.bottomUp = (data[50] & 0x20) != 0;
    in.colour = static_cast<std::uint8_t>(data[51] | 1);
    return in;
}
