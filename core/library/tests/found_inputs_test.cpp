// Inputs on which ovantra_api_fuzzer's calls once failed, with the arguments its seed of the
// same name in fuzz/api_corpus decodes to and what the call must not do.
#include "test_image.h"

#include <ovantra/ovantra.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

using ovantra_test::TestImage;

struct FoundCall {
    const char* seed;
    ovantra::Ellipse e;
    std::int32_t width, height;
};

std::ostream& operator<<(std::ostream& os, const FoundCall& c) {
    return os << c.seed << ": a=" << c.e.a << " b=" << c.e.b << " angle=" << c.e.angle;
}

// The slope point P1 of this ellipse lies exactly on the x axis, where the set-up divided by
// zero and the drawing threw for an ordinary ellipse. The same ellipse turned so that P3 does
// is the other side of that fault.
const FoundCall Found[] = {
    {"slope-on-axis",
     {60, 60, 107.26943413487587, 40.177039178827563, 2.9260743939320881},
     128,
     128},
    {"slope-on-axis (P3)",
     {60, 60, 107.26943413487587, 40.177039178827563, 0.21551825965770505},
     128,
     128},
};

TEST(FoundInputs, FillOutlinedMustNotThrowNorDrawOutsideItsBounds) {
    constexpr std::uint8_t FillColour = 0x3C, OutlineColour = 0xC5; // the seeds' colours
    for (const FoundCall& c : Found) {
        SCOPED_TRACE(testing::Message() << c);
        TestImage image(c.width, c.height, 0, false), reference(c.width, c.height, 0, false);
        ASSERT_NO_THROW(ovantra::FillOutlined(image.Ref(), c.e, FillColour, OutlineColour));
        ASSERT_NO_THROW(ovantra::Fill(reference.Ref(), c.e, FillColour));
        ASSERT_NO_THROW(ovantra::Outline(reference.Ref(), c.e, OutlineColour));
        EXPECT_TRUE(image.GuardsIntact()) << "must not write outside the image";

        const ovantra::Box box = ovantra::Bounds(c.e);
        int drawn = 0;
        for (std::int32_t y = 0; y < c.height; ++y)
            for (std::int32_t x = 0; x < c.width; ++x) {
                EXPECT_EQ(image.At(x, y), reference.At(x, y))
                    << "must draw what Fill and then Outline draw, at (" << x << ", " << y << ")";
                if (image.At(x, y) == ovantra_test::Background(x, y)) continue;
                ++drawn;
                EXPECT_TRUE(x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1)
                    << "must not draw outside its Bounds, at (" << x << ", " << y << ")";
            }
        EXPECT_GT(drawn, 0);
    }
}

} // namespace
