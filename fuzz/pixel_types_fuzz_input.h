// The layout of one input of ovantra_pixel_types_fuzzer: a drawing call on an image of any pixel
// type and layout, up to 40 x 40 pixels, with the ellipse's fields as raw bytes.
//
//   bytes  0-7   a         double, little-endian
//   bytes  8-15  b         double
//   bytes 16-23  angle     double
//   bytes 24-27  cx        int32, little-endian
//   bytes 28-31  cy        int32
//   byte  32     width     modulo 41: 0 ... 40
//   byte  33     height    modulo 41
//   byte  34     type      bits 0-3: int8, int16, int32, int64, uint8, uint16, uint32, uint64,
//                          float, double (modulo 10); bits 4-6: Fill, Outline, OutlineXor,
//                          FillOutlined, Draw (modulo 5); bit 7: one colour has the wrong
//                          number of channels
//   byte  35     op        bits 0-1: Set, Xor, Or (modulo 3); bits 2-5: the parts of Draw's
//                          paint (fill, outline, orFill, xorOutline); bits 6-7: the wrong
//                          channel count (0, 5, or one of 1 ... 4 other than the image's)
//   byte  36     layout    bit 0: pixels in columns (transposed); bits 1, 2, 4: stride,
//                          pixelStride, channelStride negative; bit 3: channels in planes;
//                          bits 5-6: channels - 1; bit 7: strides raw from bytes 39-41
//   byte  37     gaps      spare elements: bits 0-1 between pixels, bits 2-4 after a row (or a
//                          column), bits 5-6 after a plane; bit 7: interleaved channels two
//                          elements apart
//   byte  38     hostile   bits 0-2: 5 null pixels, 6 channels 0 or 5 (bit 3), 7 rows one
//                          element too close; otherwise none
//   bytes 39-41  strides   int8 stride, pixelStride, channelStride, when bit 7 of byte 36 is set
//   bytes 42-73  colours   four 8-byte patterns: the colour (fill), the outline, orFill and
//                          xorOutline; channel c takes its pattern mixed with c, then the low
//                          bytes of the type's size
//
// make_pixel_types_corpus.py writes seeds in this layout; keep the two in step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

enum class PixelType { Int8, Int16, Int32, Int64, UInt8, UInt16, UInt32, UInt64, Float, Double };
enum class PixelCall { Fill, Outline, OutlineXor, FillOutlined, Draw };
enum class Hostile { None, NullPixels, ChannelsOutOfRange, RowsTooClose };

struct PixelTypesFuzzInput {
    double a, b, angle;
    std::int32_t cx, cy;
    std::int32_t width, height;
    PixelType type;
    PixelCall call;
    bool wrongColourChannels;
    int op;         // 0 Set, 1 Xor, 2 Or
    int paintParts; // bit 0 fill, 1 outline, 2 orFill, 3 xorOutline
    int wrongChannelsKind;
    bool transposed, strideNegative, pixelStrideNegative, planar, channelStrideNegative;
    std::int32_t channels; // 1 ... 4, before Hostile::ChannelsOutOfRange
    bool rawStrides;
    std::int32_t pixelGap, rowGap, planeGap, channelGap;
    Hostile hostile;
    bool channelsAbove; // Hostile::ChannelsOutOfRange: 5 rather than 0
    std::int8_t rawStride, rawPixelStride, rawChannelStride;
    std::uint64_t colours[4];
};

inline constexpr std::size_t PixelTypesFuzzInputSize = 74;

inline std::optional<PixelTypesFuzzInput> DecodePixelTypesFuzzInput(const std::uint8_t* data,
                                                                    std::size_t size) {
    if (size < PixelTypesFuzzInputSize) return std::nullopt;
    PixelTypesFuzzInput in{};
    std::memcpy(&in.a, data + 0, 8);
    std::memcpy(&in.b, data + 8, 8);
    std::memcpy(&in.angle, data + 16, 8);
    std::memcpy(&in.cx, data + 24, 4);
    std::memcpy(&in.cy, data + 28, 4);
    in.width = data[32] % 41;
    in.height = data[33] % 41;
    in.type = static_cast<PixelType>((data[34] & 15) % 10);
    in.call = static_cast<PixelCall>(((data[34] >> 4) & 7) % 5);
    in.wrongColourChannels = (data[34] & 0x80) != 0;
    in.op = (data[35] & 3) % 3;
    in.paintParts = (data[35] >> 2) & 15;
    in.wrongChannelsKind = data[35] >> 6;
    const std::uint8_t layout = data[36];
    in.transposed = (layout & 0x01) != 0;
    in.strideNegative = (layout & 0x02) != 0;
    in.pixelStrideNegative = (layout & 0x04) != 0;
    in.planar = (layout & 0x08) != 0;
    in.channelStrideNegative = (layout & 0x10) != 0;
    in.channels = ((layout >> 5) & 3) + 1;
    in.rawStrides = (layout & 0x80) != 0;
    const std::uint8_t gaps = data[37];
    in.pixelGap = gaps & 3;
    in.rowGap = (gaps >> 2) & 7;
    in.planeGap = (gaps >> 5) & 3;
    in.channelGap = gaps >> 7;
    const int hostile = data[38] & 7;
    in.hostile = hostile == 5   ? Hostile::NullPixels
                 : hostile == 6 ? Hostile::ChannelsOutOfRange
                 : hostile == 7 ? Hostile::RowsTooClose
                                : Hostile::None;
    in.channelsAbove = (data[38] & 8) != 0;
    std::memcpy(&in.rawStride, data + 39, 1);
    std::memcpy(&in.rawPixelStride, data + 40, 1);
    std::memcpy(&in.rawChannelStride, data + 41, 1);
    std::memcpy(in.colours, data + 42, 32);
    return in;
}
