// Every pixel type, layout and op against the 8-bit library: the pixels drawn must be those of
// the same call on a contiguous 8-bit image, and each must hold what the op makes of its old
// value and the colour. The 8-bit reference draws with colours 1 (fill, or the one colour) and
// 2 (outline) on a zero image through the same op, so that for Set its value says which colour
// came last, and for Or and Xor its bits say which colours were OR-ed or XOR-ed an odd number
// of times. FillOutlined's reference is Fill and then Outline, its definition.
#include "typed_image.h"

#include <ovantra/ovantra.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

using ovantra::Op;
using ovantra_test::Strides;
using ovantra_test::TypedImage;

constexpr std::int32_t Width = 40, Height = 30;

enum class Call { Fill, Outline, OutlineXor, FillOutlined };

const char* Name(Call c) {
    constexpr const char* names[] = {"Fill", "Outline", "OutlineXor", "FillOutlined"};
    return names[static_cast<int>(c)];
}
const char* Name(Op op) {
    constexpr const char* names[] = {"Set", "Xor", "Or"};
    return names[static_cast<int>(op)];
}

// Inside, across each border and corner, wholly outside, larger than the image, and thin ones
// whose trace loses a tip (drawn by rows), tiny and huge.
const ovantra::Ellipse Ellipses[] = {
    {20, 15, 9, 5.5, 0.3},
    {1, 14, 7, 4, 1.0},
    {38, 16, 6.5, 8, -0.4},
    {19, 0, 10, 3, 0.2},
    {21, 29, 4, 9, 2.5},
    {0, 0, 6, 5, 0.7},
    {39, 29, 12, 2.5, -1.2},
    {-30, 12, 8, 4, 0},
    {20, 60, 8, 4, 0},
    {20, 15, 12, 0.6, 0.7},
    {5, 25, 20, 0.5, 1.1},
    {22, 13, 0.5, 0.5, 0},
    {20, 15, 1.6, 0.9, 0.4},
    {20, 15, 60, 50, 0.25},
    {20, 15, 35, 1.4, 0.05},
    {20, 15, 20, 1, 0.05235987755982988},
    {20, 14, 20, 1, 1.5184364492350666},
};

// Single-channel layouts: adjacent pixels (the span writer's), and strided ones.
const Strides OneChannel[] = {
    {"rows", Width + 3, 1, 1},
    {"rows bottom up", -(Width + 3), 1, 1},
    {"mirrored columns", Width, -1, 1},
    {"transposed", 1, Height + 2, 1},
    {"transposed, both reversed", -1, -(Height + 2), 1},
    {"one channel of three", 3 * Width + 2, 3, 1},
};
// Three channels.
const Strides ThreeChannels[] = {
    {"interleaved", 3 * Width + 1, 3, 1},
    {"interleaved, reversed, bottom up", -(3 * Width + 1), 3, -1},
    {"three of four", 4 * Width, 4, 1},
    {"planar", Width, 1, Width* Height + 5},
    {"transposed interleaved", 3, 3 * Height + 1, 1},
};

// The colours: every bit of a wide integer in play, and negative values for signed types.
template <class T> T ColourA(std::int32_t channel) {
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(0xF0E1D2C3B4A59687ull + 0x1111111111111111ull * channel);
    else
        return static_cast<T>(-2.75 + channel);
}
template <class T> T ColourB(std::int32_t channel) {
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(0x5BD1E9955BD1E9A3ull - 0x0101010101010101ull * channel);
    else
        return static_cast<T>(1e5 + 0.5 * channel);
}

template <class T> ovantra::BasicColour<T> ColourOf(T (*value)(std::int32_t), std::int32_t n) {
    ovantra::BasicColour<T> c(value(0));
    for (std::int32_t i = 1; i < n; ++i) c.values[i] = value(i);
    c.channels = n;
    return c;
}

// The 8-bit reference: colours 1 and 2 on a zero image.
std::vector<std::uint8_t> Reference(Call call, Op op, const ovantra::Ellipse& e) {
    std::vector<std::uint8_t> pixels(Width * Height, 0);
    const ovantra::ImageRef image{pixels.data(), Width, Height, Width};
    switch (call) {
    case Call::Fill:
        ovantra::Fill(image, e, 1, op);
        break;
    case Call::Outline:
    case Call::OutlineXor:
        ovantra::Outline(image, e, 1, op);
        break;
    case Call::FillOutlined:
        ovantra::Fill(image, e, 1, op);
        ovantra::Outline(image, e, 2, op);
        break;
    }
    return pixels;
}

template <class T>
void Draw(Call call, Op op, ovantra::BasicImageRef<T> image, const ovantra::Ellipse& e) {
    const auto a = ColourOf<T>(ColourA<T>, image.channels);
    const auto b = ColourOf<T>(ColourB<T>, image.channels);
    switch (call) {
    case Call::Fill:
        ovantra::Fill(image, e, a, op);
        break;
    case Call::Outline:
        ovantra::Outline(image, e, a, op);
        break;
    case Call::OutlineXor:
        ovantra::OutlineXor(image, e, a);
        break;
    case Call::FillOutlined:
        ovantra::FillOutlined(image, e, a, b, op);
        break;
    }
}

// What a pixel's channel holds after the call, from its old value and the reference's.
template <class T> T Expected(Op op, T old, std::uint8_t reference, std::int32_t channel) {
    const T a = ColourA<T>(channel), b = ColourB<T>(channel);
    if constexpr (std::is_integral_v<T>) {
        const T fromA = reference & 1 ? a : T(0), fromB = reference & 2 ? b : T(0);
        if (op == Op::Xor) return static_cast<T>(old ^ fromA ^ fromB);
        if (op == Op::Or) return static_cast<T>(old | fromA | fromB);
    }
    return reference & 2 ? b : reference & 1 ? a : old;
}

template <class T>
void CheckLayouts(const Strides* layouts, std::size_t count, std::int32_t channels) {
    SCOPED_TRACE(ovantra_test::TypeName<T>());
    std::vector<Op> ops{Op::Set};
    if constexpr (std::is_integral_v<T>) ops = {Op::Set, Op::Xor, Op::Or};
    for (const ovantra::Ellipse& e : Ellipses) {
        for (const Call call : {Call::Fill, Call::Outline, Call::OutlineXor, Call::FillOutlined}) {
            for (const Op op : ops) {
                if (call == Call::OutlineXor && op != Op::Set) continue;
                if (call == Call::OutlineXor && !std::is_integral_v<T>) continue;
                const Op drawn = call == Call::OutlineXor ? Op::Xor : op;
                const std::vector<std::uint8_t> reference = Reference(call, drawn, e);
                for (std::size_t l = 0; l < count; ++l) {
                    TypedImage<T> image(Width, Height, channels, layouts[l]);
                    std::vector<T> expected = image.Elements();
                    for (std::int32_t y = 0; y < Height; ++y)
                        for (std::int32_t x = 0; x < Width; ++x)
                            for (std::int32_t c = 0; c < channels; ++c) {
                                T& element = expected[image.Index(x, y, c)];
                                element = Expected<T>(drawn, element, reference[y * Width + x], c);
                            }
                    Draw(call, op, image.Ref(), e);
                    const std::ptrdiff_t at =
                        ovantra_test::FirstDifference(image.Elements(), expected);
                    EXPECT_EQ(at, -1) << Name(call) << " " << Name(drawn) << " on "
                                      << layouts[l].name << ", ellipse " << e.cx << ", " << e.cy
                                      << ", " << e.a << ", " << e.b << ", " << e.angle;
                }
            }
        }
    }
}

TEST(PixelTypes, EveryTypeAndOpDrawsTheBytesPixelsInEveryLayout) {
    ovantra_test::ForEachPixelType(
        []<class T>() { CheckLayouts<T>(OneChannel, std::size(OneChannel), 1); });
}

TEST(PixelTypes, EveryChannelTakesItsValueFromTheSameTrace) {
    ovantra_test::ForEachPixelType(
        []<class T>() { CheckLayouts<T>(ThreeChannels, std::size(ThreeChannels), 3); });
    // Two and four channels, fewer cases.
    const Strides two[] = {{"interleaved", 2 * Width, 2, 1}};
    CheckLayouts<std::uint16_t>(two, 1, 2);
    const Strides four[] = {{"interleaved", 4 * Width + 4, 4, 1},
                            {"planar", Width, 1, Width * Height}};
    CheckLayouts<float>(four, 2, 4);
    CheckLayouts<std::int8_t>(four, 2, 4);
}

// Or sets exactly the colour's bits; the others stay as they were, inside and out.
TEST(PixelTypes, OrSetsTheGivenBitAlone) {
    constexpr std::uint32_t Bit = 1u << 17;
    TypedImage<std::uint32_t> image(Width, Height, 1, {"rows", Width, 1, 1});
    const std::vector<std::uint32_t> before = image.Elements();
    const ovantra::Ellipse e{20, 15, 11, 7, 0.6};
    ovantra::Fill(image.Ref(), e, Bit, Op::Or);
    const std::vector<std::uint8_t> reference = Reference(Call::Fill, Op::Set, e);
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(image.Elements()[i] & ~Bit, before[i] & ~Bit) << i;
    for (std::int32_t y = 0; y < Height; ++y)
        for (std::int32_t x = 0; x < Width; ++x) {
            const std::size_t i = image.Index(x, y, 0);
            EXPECT_EQ(image.Elements()[i] & Bit, reference[y * Width + x] ? Bit : (before[i] & Bit))
                << x << ", " << y;
        }
}

// Each XOR drawing done twice gives the image back, whatever the integer type and layout.
TEST(PixelTypes, XorTwiceRestoresTheImage) {
    ovantra_test::ForEachPixelType([]<class T>() {
        if constexpr (std::is_integral_v<T>) {
            SCOPED_TRACE(ovantra_test::TypeName<T>());
            const Strides layouts[] = {{"rows", Width + 1, 1, 1}, {"rgb", -3 * Width, 3, 1}};
            for (const Strides& layout : layouts) {
                const std::int32_t channels = layout.pixelStride == 3 ? 3 : 1;
                const auto a = ColourOf<T>(ColourA<T>, channels);
                const auto b = ColourOf<T>(ColourB<T>, channels);
                for (const ovantra::Ellipse& e : Ellipses) {
                    TypedImage<T> image(Width, Height, channels, layout);
                    const std::vector<T> before = image.Elements();
                    for (int twice = 0; twice < 2; ++twice) {
                        ovantra::Fill(image.Ref(), e, a, Op::Xor);
                        ovantra::OutlineXor(image.Ref(), e, b);
                        ovantra::FillOutlined(image.Ref(), e, b, a, Op::Xor);
                        ovantra::Draw(image.Ref(), e, {{}, {}, a, {}});
                    }
                    EXPECT_EQ(ovantra_test::FirstDifference(image.Elements(), before), -1)
                        << layout.name << ", ellipse " << e.cx << ", " << e.cy << ", " << e.a;
                }
            }
        }
    });
}

// Draw's order on a wide type: the fill and outline, then the OR-ed fill, then the XOR outline.
TEST(PixelTypes, DrawPaintsInItsOrder) {
    using T = std::uint16_t;
    const ovantra::BasicPaint<T> paint{T{0x0F0F}, T{0xF000}, T{0x00FF}, T{0x3003}};
    for (const ovantra::Ellipse& e : Ellipses) {
        TypedImage<T> drawn(Width, Height, 1, {"rows", Width, 1, 1});
        TypedImage<T> calls(Width, Height, 1, {"rows", Width, 1, 1});
        ovantra::Draw(drawn.Ref(), e, paint);
        ovantra::FillOutlined(calls.Ref(), e, T{0x0F0F}, T{0xF000});
        ovantra::Fill(calls.Ref(), e, T{0x3003}, Op::Or);
        ovantra::OutlineXor(calls.Ref(), e, T{0x00FF});
        EXPECT_EQ(ovantra_test::FirstDifference(drawn.Elements(), calls.Elements()), -1)
            << e.cx << ", " << e.cy << ", " << e.a;
    }
}

} // namespace
