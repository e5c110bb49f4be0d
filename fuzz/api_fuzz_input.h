// The layout of one input of ovantra_api_fuzzer: a public call with every argument as raw bytes,
// so that any double, any centre and any image shape up to 256 x 256 can be reached.
//
//   bytes  0-7   a        double, little-endian
//   bytes  8-15  b        double
//   bytes 16-23  angle    double
//   bytes 24-27  cx       int32, little-endian
//   bytes 28-31  cy       int32
//   bytes 32-33  width    uint16, taken modulo 257: 0 ... 256
//   bytes 34-35  height   uint16, modulo 257
//   byte  36     padding  bytes between rows (0 ... 255); bit 7 of byte 37 makes stride smaller
//                         than width instead, which must be refused
//   byte  37     call     bits 0-2: Fill, Outline, OutlineXor, FillOutlined, FillSpans (mod 5);
//                         bit 3: rows bottom-up (negative stride); bit 4: null pixels;
//                         bits 5-6: the caller's floating-point environment (see
//                         ApplyCallerEnvironment); bit 7: stride too small
//   byte  38     colour   the fill or only colour
//   byte  39     outline  the outline colour of FillOutlined
//
// make_api_corpus.py writes seeds in this layout; keep the two in step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

enum class ApiCall { Fill, Outline, OutlineXor, FillOutlined, FillSpans };

struct ApiFuzzInput {
    double a, b, angle;
    std::int32_t cx, cy;
    std::int32_t width, height, padding;
    ApiCall call;
    bool bottomUp, nullPixels, strideTooSmall;
    int environment; // 0 ... 3
    std::uint8_t colour, outline;
};

inline constexpr std::size_t ApiFuzzInputSize = 40;

inline std::optional<ApiFuzzInput> DecodeApiFuzzInput(const std::uint8_t* data, std::size_t size) {
    if (size < ApiFuzzInputSize) return std::nullopt;
    ApiFuzzInput in{};
    std::memcpy(&in.a, data + 0, 8);
    std::memcpy(&in.b, data + 8, 8);
    std::memcpy(&in.angle, data + 16, 8);
    std::memcpy(&in.cx, data + 24, 4);
    std::memcpy(&in.cy, data + 28, 4);
    std::uint16_t w, h;
    std::memcpy(&w, data + 32, 2);
    std::memcpy(&h, data + 34, 2);
    in.width = w % 257;
    in.height = h % 257;
    in.padding = data[36];
    const std::uint8_t call = data[37];
    in.call = static_cast<ApiCall>((call & 7) % 5);
    in.bottomUp = (call & 0x08) != 0;
    in.nullPixels = (call & 0x10) != 0;
    in.environment = (call >> 5) & 3;
    in.strideTooSmall = (call & 0x80) != 0;
    in.colour = data[38];
    in.outline = data[39];
    return in;
}
