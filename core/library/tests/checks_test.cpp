// Every argument that breaks the contract is refused with ovantra::Error, naming the function
// and the field, before anything is written; the limits themselves are accepted.
#include "test_image.h"
#include "typed_image.h"

#include <ovantra/ovantra.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using ovantra_test::TestImage;

// NaN compares false with every number, so a range check written as "a < min or a > max" would let
// it through. The cases below therefore feed NaN as well as the infinities.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

using Call = std::function<void(ovantra::ImageRef, const ovantra::Ellipse&)>;
// The name must match the library function's own name exactly, since ExpectRefused builds the
// expected start of the error message from it.
struct NamedCall {
    const char* name;
    Call call;
};
// A function listed here goes through each test that loops over Calls. The lambdas pass one-value
// colours that are not zero, so a stray write shows up in a zeroed buffer. TheImageIsCheckedFirst
// uses entry 0, so a new first entry would change what it tests.
const NamedCall Calls[] = {
    {"Fill", [](ovantra::ImageRef i, const ovantra::Ellipse& e) { ovantra::Fill(i, e, 1); }},
    {"Outline", [](ovantra::ImageRef i, const ovantra::Ellipse& e) { ovantra::Outline(i, e, 1); }},
    {"OutlineXor",
     [](ovantra::ImageRef i, const ovantra::Ellipse& e) { ovantra::OutlineXor(i, e, 1); }},
    {"FillOutlined",
     [](ovantra::ImageRef i, const ovantra::Ellipse& e) { ovantra::FillOutlined(i, e, 1, 2); }},
};

// Copies the visible pixels row by row through At, so padding is left out; GuardsIntact has to be
// checked separately for bytes outside the image.
std::vector<std::uint8_t> Pixels(const TestImage& image) {
    std::vector<std::uint8_t> p;
    for (std::int32_t y = 0; y < image.Height(); ++y)
        for (std::int32_t x = 0; x < image.Width(); ++x) p.push_back(image.At(x, y));
    return p;
}

// The call throws ovantra::Error whose message names the function and the field.
void ExpectRefused(const NamedCall& c, ovantra::ImageRef image, const ovantra::Ellipse& e,
                   const std::string& field) {
    // EXPECT_THROW would not give access to the message, hence the explicit try. An exception of
    // another type is not caught here and fails the test through GoogleTest.
    try {
        c.call(image, e);
        ADD_FAILURE() << c.name << " accepted a bad " << field;
    } catch (const ovantra::Error& error) {
        const std::string message = error.what();
        // rfind with position 0 can match only at the very start, so this is a "starts with" test:
        // "ovantra::Fill: ellipse.b" must open the message, and whatever follows is free.
        EXPECT_EQ(message.rfind(std::string("ovantra::") + c.name + ": " + field, 0), 0u)
            << message;
    }
}

TEST(Checks, BadEllipsesAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        double a, b, angle;
        const char* field;
    };
    // Each row spoils a single field and keeps the other two valid, so the field to be named is
    // not in doubt. 0.4999999 and 1048576.0001 sit just outside 0.5 and 2^20, to pin the limits
    // from the refused side.
    const Case cases[] = {
        {Nan, 5, 0, "ellipse.a"},       {Inf, 5, 0, "ellipse.a"},
        {-10, 5, 0, "ellipse.a"},       {0, 5, 0, "ellipse.a"},
        {0.4999999, 5, 0, "ellipse.a"}, {1048576.0001, 5, 0, "ellipse.a"},
        {10, Nan, 0, "ellipse.b"},      {10, -Inf, 0, "ellipse.b"},
        {10, 0, 0, "ellipse.b"},        {10, 1e-300, 0, "ellipse.b"},
        {10, 2e6, 0, "ellipse.b"},      {10, 5, Nan, "ellipse.angle"},
        {10, 5, Inf, "ellipse.angle"},  {10, 5, -Inf, "ellipse.angle"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.a << ", " << k.b << ", " << k.angle);
        for (const NamedCall& c : Calls) {
            // A fresh image for each call, so that one function's stray write cannot be blamed on
            // the next. The ellipse is centred in the 40 x 30 image, where drawing before checking
            // would be visible.
            TestImage image(40, 30, 2, false);
            const std::vector<std::uint8_t> before = Pixels(image);
            ExpectRefused(c, image.Ref(), {20, 15, k.a, k.b, k.angle}, k.field);
            EXPECT_EQ(Pixels(image), before);
            EXPECT_TRUE(image.GuardsIntact());
        }
        // FillSpans takes no image and is not in Calls, so only the type of the exception is
        // checked for it.
        EXPECT_THROW(ovantra::FillSpans({0, 0, k.a, k.b, k.angle}), ovantra::Error);
    }
}

TEST(Checks, BadImagesAreRefused) {
    std::uint8_t pixels[64] = {};
    struct Case {
        ovantra::ImageRef image;
        const char* field;
    };
    // The sign of a stride is free but its size is not: 7 and -7 both make rows of 8 pixels
    // overlap. The minimum ptrdiff_t has no positive counterpart, so negating it would overflow.
    // With 3 rows, a stride of max / 2 + 1 puts the last row at 2 * (max / 2 + 1) = max + 1, just
    // out of range.
    const Case cases[] = {
        {{pixels, -1, 4, 8}, "image.width"},
        {{pixels, 4, -1, 8}, "image.height"},
        {{nullptr, 4, 4, 8}, "image.pixels"},
        {{pixels, 8, 4, 7}, "image.stride"},
        {{pixels, 8, 4, -7}, "image.stride"},
        {{pixels, 8, 4, 0}, "image.stride"},
        {{pixels, 1, 2, std::numeric_limits<std::ptrdiff_t>::min()}, "image.stride"},
        {{pixels, 1, 3, std::numeric_limits<std::ptrdiff_t>::max() / 2 + 1}, "image.stride"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        // This ellipse is valid, so the image is the only thing left to refuse.
        for (const NamedCall& c : Calls) ExpectRefused(c, k.image, {2, 2, 3, 2, 0}, k.field);
    }
    for (std::uint8_t p : pixels) EXPECT_EQ(p, 0);
}

// The image checks come first, so the message is about the image even if the ellipse is bad.
TEST(Checks, TheImageIsCheckedFirst) {
    // The NaN semi-axis would be refused as "ellipse.a" if the ellipse were looked at first.
    ExpectRefused(Calls[0], {nullptr, 3, 3, 3}, {0, 0, Nan, 1, 0}, "image.pixels");
}

TEST(Checks, TheLimitsAreAccepted) {
    // The angles are huge but finite, which is all that is asked of them. In the last row the box
    // reaches past int32: the minimum centre less a semi-axis of 7 does not fit, so the library
    // has to draw it without failing on such sums.
    const ovantra::Ellipse limits[] = {
        {5, 5, ovantra::MinSemiAxis, ovantra::MinSemiAxis, 0},
        {5, 5, ovantra::MaxSemiAxis, ovantra::MinSemiAxis, 1e300},
        {5, 5, ovantra::MaxSemiAxis, ovantra::MaxSemiAxis, -1e300},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 7, 3,
         0},
    };
    for (const ovantra::Ellipse& e : limits) {
        for (const NamedCall& c : Calls) {
            // Bottom-up with no padding, so the negative stride is exactly as large as the width,
            // itself a limit.
            TestImage image(12, 12, 0, true);
            EXPECT_NO_THROW(c.call(image.Ref(), e)) << c.name;
            EXPECT_TRUE(image.GuardsIntact());
        }
    }
    // Empty images, with or without pixels, draw nothing and need no stride.
    for (const NamedCall& c : Calls) {
        EXPECT_NO_THROW(c.call({nullptr, 0, 0, 0}, {0, 0, 5, 3, 0}));
        EXPECT_NO_THROW(c.call({nullptr, 0, 7, 0}, {0, 0, 5, 3, 0}));
        // A stride of 0 under a width of 7 would be refused if there were a single row.
        EXPECT_NO_THROW(c.call({nullptr, 7, 0, 0}, {0, 0, 5, 3, 0}));
    }
}

// The checks of strides, channels, colours and ops: each refused call names the field and
// leaves every element of the buffer as it was, and a draw that passes them keeps to its view.
struct LayoutCase {
    std::int32_t width, height, channels;
    // In order: a name for the trace, then the row, pixel and channel strides, counted in elements
    // of T and not in bytes.
    ovantra_test::Strides strides;
    const char* field; // nullptr: accepted
};

template <class T> void ExpectLayout(const LayoutCase& k) {
    SCOPED_TRACE(testing::Message() << ovantra_test::TypeName<T>() << " " << k.strides.name);
    // The buffer is built with at least one pixel and 1 to 4 channels, because some cases ask for
    // width 0 or for 0 or 5 channels. The case's real values go into the reference afterwards.
    ovantra_test::TypedImage<T> image(std::max(k.width, 1), std::max(k.height, 1),
                                      std::clamp(k.channels, 1, 4), k.strides);
    ovantra::BasicImageRef<T> ref = image.Ref();
    ref.width = k.width;
    ref.height = k.height;
    ref.channels = k.channels;
    ovantra::BasicColour<T> colour(T(1));
    // The colour follows the image's channel count, so that a mismatch between the two cannot be
    // the reason for a refusal.
    colour.channels = k.channels;
    const std::vector<T> before = image.Elements();
    if (k.field == nullptr) {
        EXPECT_NO_THROW(ovantra::Fill(ref, {2, 2, 9, 7, 0.3}, colour));
        // An accepted draw may change elements, so the comparison with the earlier copy is meant
        // for refusals only.
        return;
    }
    try {
        ovantra::Fill(ref, {2, 2, 9, 7, 0.3}, colour);
        ADD_FAILURE() << "accepted";
    } catch (const ovantra::Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind(std::string("ovantra::Fill: ") + k.field, 0), 0u)
            << error.what();
    }
    EXPECT_EQ(ovantra_test::FirstDifference(image.Elements(), before), -1);
}

TEST(Checks, LayoutsAreRefusedUnlessTheirPixelsAreDistinct) {
    // 8 x 4 pixels; a pixel of 3 channels one apart reaches 3 elements.
    const LayoutCase cases[] = {
        {8, 4, 1, {"rows, exactly wide enough", 8, 1, 1}, nullptr},
        {8, 4, 1, {"rows overlapping", 7, 1, 1}, "image.stride"},
        {8, 1, 1, {"one row, short stride: as strict as ever", 7, 1, 1}, "image.stride"},
        {8, 4, 1, {"pixelStride 0", 8, 0, 1}, "image.pixelStride"},
        {8, 4, 1, {"columns, exactly tall enough", 1, 4, 1}, nullptr},
        {8, 4, 1, {"columns overlapping", 1, 3, 1}, "image.stride"},
        {8, 4, 1, {"columns reversed", -1, -4, 1}, nullptr},
        {8, 4, 1, {"rows of every other pixel", -15, 2, 1}, nullptr},
        {8, 4, 1, {"every other pixel, rows overlapping", 14, 2, 1}, "image.stride"},
        {8, 4, 3, {"interleaved", 24, 3, 1}, nullptr},
        {8, 4, 3, {"interleaved, reversed channels", 24, 3, -1}, nullptr},
        {8, 4, 3, {"pixels overlapping their channels", 24, 2, 1}, "image.stride"},
        {8, 4, 3, {"rows overlapping the last channels", 23, 3, 1}, "image.stride"},
        {8, 4, 3, {"planar, exactly", 8, 1, 32}, nullptr},
        {8, 4, 3, {"planes overlapping", 8, 1, 31}, "image.stride"},
        {8, 4, 3, {"transposed interleaved", 3, 12, 1}, nullptr},
        {8, 4, 2, {"channelStride 0", 16, 2, 0}, "image.channelStride"},
        {8, 4, 0, {"no channels", 8, 1, 1}, "image.channels"},
        {8, 4, 5, {"five channels", 40, 5, 1}, "image.channels"},
        {0, 4, 0, {"no channels, empty", 8, 1, 1}, "image.channels"},
        {0, 4, 1, {"empty, pixelStride 0", 8, 0, 1}, nullptr},
    };
    // Strides count elements, so the same table must hold for elements of one byte and of four.
    for (const LayoutCase& k : cases) {
        ExpectLayout<std::uint8_t>(k);
        ExpectLayout<float>(k);
    }
}

// Offsets that would overflow are refused in bytes: a stride that a byte image may have is too
// much for one of 8-byte pixels.
TEST(Checks, StridesMustKeepEveryByteOffsetInRange) {
    constexpr std::ptrdiff_t Max = std::numeric_limits<std::ptrdiff_t>::max();
    std::uint8_t bytes[16] = {};
    std::uint64_t wide[2] = {};
    // The second row starts Max / 2 bytes in, which fits; eight bytes per element would overflow.
    // The ellipse spans columns 6 to 12, outside this one-column image, so the imaginary second
    // row is never touched.
    EXPECT_NO_THROW(ovantra::Fill(ovantra::ImageRef{bytes, 1, 2, Max / 2}, {9, 9, 3, 2, 0}, 1));
    EXPECT_THROW(ovantra::Fill(ovantra::BasicImageRef<std::uint64_t>{wide, 1, 2, Max / 2},
                               {9, 9, 3, 2, 0}, 1),
                 ovantra::Error);
    struct Case {
        ovantra::BasicImageRef<std::uint16_t> image;
        const char* field;
    };
    std::uint16_t pixels[16] = {};
    // Max is odd, so Max / 2 elements of 2 bytes start at byte Max - 1 and end at Max + 1, beyond
    // the range. One element less ends at Max - 1 and fits.
    const Case cases[] = {
        {{pixels, 3, 1, 3, Max / 2}, "image.pixelStride"},
        {{pixels, 3, 1, 3, std::numeric_limits<std::ptrdiff_t>::min()}, "image.pixelStride"},
        {{pixels, 1, 1, 1, 1, 2, Max / 2}, "image.channelStride"},
        {{pixels, 1, 2, Max / 2}, "image.stride"},
    };
    // One element less is accepted (drawn outside, so nothing is written).
    EXPECT_NO_THROW(ovantra::Fill(ovantra::BasicImageRef<std::uint16_t>{pixels, 1, 2, Max / 2 - 1},
                                  {9, 9, 3, 2, 0}, 1));
    for (const Case& k : cases) {
        try {
            // Two-value colours do not suit the one-channel images here, yet the message must
            // still name the image's field: the image is checked before the colours.
            ovantra::FillOutlined(k.image, {0, 0, 3, 2, 0}, {1, 2}, {3, 4});
            ADD_FAILURE() << k.field << " accepted";
        } catch (const ovantra::Error& error) {
            EXPECT_EQ(std::string(error.what())
                          .rfind(std::string("ovantra::FillOutlined: ") + k.field, 0),
                      0u)
                << error.what();
        }
    }
    for (std::uint16_t p : pixels) EXPECT_EQ(p, 0);
}

// A colour of the wrong channel count, and Xor or Or on floating point, are refused before
// anything is drawn; in Draw even when the colour at fault would be drawn last.
TEST(Checks, ColoursAndOpsMustSuitTheImage) {
    std::uint8_t rgb[3 * 6 * 5];
    float grey[6 * 5];
    double dgrey[6 * 5];
    std::fill(std::begin(rgb), std::end(rgb), std::uint8_t{7});
    // 0.25 and 0.5 are exact in binary, so the comparisons at the end can demand equality without
    // a tolerance.
    std::fill(std::begin(grey), std::end(grey), 0.25f);
    std::fill(std::begin(dgrey), std::end(dgrey), 0.5);
    const ovantra::ImageRef rgbImage{rgb, 6, 5, 18, 3, 3, 1};
    const ovantra::BasicImageRef<float> greyImage{grey, 6, 5, 6};
    const ovantra::BasicImageRef<double> doubleImage{dgrey, 6, 5, 6};
    // Covers much of the 6 x 5 images, so anything drawn before a refusal would change the
    // buffers.
    const ovantra::Ellipse e{3, 2, 4, 3, 0.2};
    const ovantra::Colour red{255, 0, 0};
    struct Case {
        const char* message;
        // Wrapping the calls without arguments lets one table hold images of different element
        // types. The lambdas capture the locals above by reference and run before those go out of
        // scope.
        std::function<void()> call;
    };
    const Case cases[] = {
        {"ovantra::Fill: colour has 1 value; image.channels is 3",
         [&] { ovantra::Fill(rgbImage, e, 9); }},
        {"ovantra::Outline: colour has 4 values",
         [&] {
             ovantra::Outline(rgbImage, e, {1, 2, 3, 4});
         }},
        {"ovantra::FillOutlined: outline has 2",
         [&] {
             ovantra::FillOutlined(rgbImage, e, red, {1, 2});
         }},
        {"ovantra::Fill: colour has 3",
         [&] {
             ovantra::Fill(greyImage, e, {1.f, 2.f, 3.f});
         }},
        {"ovantra::Draw: paint.xorOutline has 1",
         [&] {
             // The first two paints suit the image; checking each paint only when its turn came
             // would leave red pixels behind before the third was refused.
             ovantra::Draw(rgbImage, e, {red, red, ovantra::Colour(1), std::nullopt});
         }},
        {"ovantra::Fill: op is Op::Xor on float",
         [&] { ovantra::Fill(greyImage, e, 1.f, ovantra::Op::Xor); }},
        {"ovantra::Outline: op is Op::Or on double",
         [&] { ovantra::Outline(doubleImage, e, 1.0, ovantra::Op::Or); }},
        {"ovantra::FillOutlined: op is Op::Or on float",
         [&] { ovantra::FillOutlined(greyImage, e, 1.f, 2.f, ovantra::Op::Or); }},
        {"ovantra::OutlineXor: its op is Op::Xor on double",
         [&] { ovantra::OutlineXor(doubleImage, e, 1.0); }},
        {"ovantra::Draw: paint.orFill's op is Op::Or on float",
         [&] {
             // xorOutline stays empty so that orFill is the only paint whose op does not suit
             // float.
             ovantra::Draw(greyImage, e, {1.f, 2.f, std::nullopt, 4.f});
         }},
        {"ovantra::Draw: paint.xorOutline's op is Op::Xor on double",
         [&] {
             ovantra::Draw(doubleImage, e, {1.0, std::nullopt, 3.0, std::nullopt});
         }},
    };
    for (const Case& k : cases) {
        try {
            k.call();
            ADD_FAILURE() << k.message << ": accepted";
        } catch (const ovantra::Error& error) {
            EXPECT_EQ(std::string(error.what()).rfind(k.message, 0), 0u) << error.what();
        }
    }
    // Checked once after all the cases, since a refused call must leave its buffer at the starting
    // value.
    for (std::uint8_t p : rgb) EXPECT_EQ(p, 7);
    for (float p : grey) EXPECT_EQ(p, 0.25f);
    for (double p : dgrey) EXPECT_EQ(p, 0.5);
}

} // namespace
