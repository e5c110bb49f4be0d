#include "press/degrees.h"
#include "press/press.h"
#include "press/random.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

TEST(Generator, FirstDrawsAfterStartUp) {
    ResetRandom();
    for (std::int32_t expected : {1410184549, 672584604, 1915668986, 576821944, 167078712})
        EXPECT_EQ(LongRandom(), expected);
}

TEST(Generator, RandomOfZeroDrawsNothing) {
    ResetRandom();
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(RandomState(), RandomStartState);
    EXPECT_EQ(LongRandom(), 1410184549);
    EXPECT_EQ(Random(1000), 672584604 % 1000);
}

TEST(Generator, PaletteSetUp) {
    ResetRandom();
    std::uint8_t pal[PaletteSize];
    std::fill_n(pal, PaletteSize, std::uint8_t{0xEE});
    SetupPalette(pal);
    const int entries[][4] = {{0, 0, 0, 0},
                              {1, 101, 156, 250},
                              {2, 184, 56, 163},
                              {3, 108, 158, 134},
                              {255, 252, 41, 71}};
    for (const auto& e : entries)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(pal[4 * e[0] + c], e[c + 1]) << "entry " << e[0];
    for (int i = 0; i < 256; ++i) EXPECT_EQ(pal[4 * i + 3], 0) << "spare byte of entry " << i;
    // 765 draws: the state is where 765 plain draws would leave it.
    const std::uint64_t after = RandomState();
    ResetRandom();
    for (int i = 0; i < 765; ++i) LongRandom();
    EXPECT_EQ(RandomState(), after);
}

double PlainDoubleAngle(std::int32_t degrees) {
    return degrees * std::numbers::pi / 180;
}

// Degree counts whose extended-precision angle differs from the plain double one, so that a lost
// extended step shows; the values were worked out with exact rational arithmetic.
TEST(Generator, AnglesRoundedFromExtendedPrecision) {
    struct Row {
        std::int32_t degrees;
        double angle;
    };
    for (const Row r :
         {Row{13, 0.22689280275926282}, Row{17, 0.296705972839036}, Row{67, 1.1693705988362009},
          Row{109, 1.9024088846738192}, Row{178, 3.1066860685499065}}) {
        ASSERT_NE(PlainDoubleAngle(r.degrees), r.angle)
            << r.degrees << " cannot tell the two apart";
        EXPECT_EQ(DegreesToAngle(r.degrees), r.angle) << r.degrees;
    }
    EXPECT_EQ(DegreesToAngle(0), 0.0);
}

// Over the whole range: the product with the rounded 1/180 equals a division by 180 in extended
// precision, and 41 of the 180 angles differ from the plain double computation.
TEST(Generator, EveryDemoAngleEqualsTheExtendedDivision) {
    int differFromDouble = 0;
    for (std::int32_t d = 0; d < 180; ++d) {
        const Extended p = static_cast<Extended>(static_cast<double>(d)) *
                           static_cast<Extended>(std::numbers::pi);
        EXPECT_EQ(DegreesToAngle(d), static_cast<double>(p / 180)) << d;
        differFromDouble += DegreesToAngle(d) != PlainDoubleAngle(d);
    }
    EXPECT_EQ(differFromDouble, 41);
}

} // namespace
