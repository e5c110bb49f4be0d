// Every argument that breaks the contract is refused with ovantra::Error, naming the function
// and the field, before anything is written; the limits themselves are accepted.
#include "test_image.h"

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

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

using Call = std::function<void(ovantra::ImageRef, const ovantra::Ellipse&)>;
struct NamedCall {
    const char* name;
    Call call;
};
const NamedCall Calls[] = {
    {"Fill", [](ovantra::ImageRef i, const ovantra::Ellipse& e) { ovantra::Fill(i, e, 1); }},
    {"Outline", [](ovantra::ImageRef i, const ovantra::Ellipse& e) { ovantra::Outline(i, e, 1); }},
    {"OutlineXor",
     [](ovantra::ImageRef i, const ovantra::Ellipse& e) { ovantra::OutlineXor(i, e, 1); }},
    {"FillOutlined",
     [](ovantra::ImageRef i, const ovantra::Ellipse& e) { ovantra::FillOutlined(i, e, 1, 2); }},
};

std::vector<std::uint8_t> Pixels(const TestImage& image) {
    std::vector<std::uint8_t> p;
    for (std::int32_t y = 0; y < image.Height(); ++y)
        for (std::int32_t x = 0; x < image.Width(); ++x) p.push_back(image.At(x, y));
    return p;
}

// The call throws ovantra::Error whose message names the function and the field.
void ExpectRefused(const NamedCall& c, ovantra::ImageRef image, const ovantra::Ellipse& e,
                   const std::string& field) {
    try {
        c.call(image, e);
        ADD_FAILURE() << c.name << " accepted a bad " << field;
    } catch (const ovantra::Error& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind(std::string("ovantra::") + c.name + ": " + field, 0), 0u)
            << message;
    }
}

TEST(Checks, BadEllipsesAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        double a, b, angle;
        const char* field;
    };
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
            TestImage image(40, 30, 2, false);
            const std::vector<std::uint8_t> before = Pixels(image);
            ExpectRefused(c, image.Ref(), {20, 15, k.a, k.b, k.angle}, k.field);
            EXPECT_EQ(Pixels(image), before);
            EXPECT_TRUE(image.GuardsIntact());
        }
        EXPECT_THROW(ovantra::FillSpans({0, 0, k.a, k.b, k.angle}), ovantra::Error);
    }
}

TEST(Checks, BadImagesAreRefused) {
    std::uint8_t pixels[64] = {};
    struct Case {
        ovantra::ImageRef image;
        const char* field;
    };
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
        for (const NamedCall& c : Calls) ExpectRefused(c, k.image, {2, 2, 3, 2, 0}, k.field);
    }
    for (std::uint8_t p : pixels) EXPECT_EQ(p, 0);
}

// The image checks come first, so the message is about the image even if the ellipse is bad.
TEST(Checks, TheImageIsCheckedFirst) {
    ExpectRefused(Calls[0], {nullptr, 3, 3, 3}, {0, 0, Nan, 1, 0}, "image.pixels");
}

TEST(Checks, TheLimitsAreAccepted) {
    const ovantra::Ellipse limits[] = {
        {5, 5, ovantra::MinSemiAxis, ovantra::MinSemiAxis, 0},
        {5, 5, ovantra::MaxSemiAxis, ovantra::MinSemiAxis, 1e300},
        {5, 5, ovantra::MaxSemiAxis, ovantra::MaxSemiAxis, -1e300},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 7, 3,
         0},
    };
    for (const ovantra::Ellipse& e : limits) {
        for (const NamedCall& c : Calls) {
            TestImage image(12, 12, 0, true);
            EXPECT_NO_THROW(c.call(image.Ref(), e)) << c.name;
            EXPECT_TRUE(image.GuardsIntact());
        }
    }
    // Empty images, with or without pixels, draw nothing and need no stride.
    for (const NamedCall& c : Calls) {
        EXPECT_NO_THROW(c.call({nullptr, 0, 0, 0}, {0, 0, 5, 3, 0}));
        EXPECT_NO_THROW(c.call({nullptr, 0, 7, 0}, {0, 0, 5, 3, 0}));
        EXPECT_NO_THROW(c.call({nullptr, 7, 0, 0}, {0, 0, 5, 3, 0}));
    }
}

} // namespace
