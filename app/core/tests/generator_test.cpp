/*
 * Pins the generator to exact numbers: draws, the palette made from them and converted angles are
 * compared with fixed values. Tests that draw call ResetRandom first, since the state is shared
 * and earlier draws would shift the sequence.
 */
#include "app/core/press.h"
#include "app/core/random.h"

#include <gtest/gtest.h>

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
    // The first start-up value still comes next, so Random(0) used no draw; Random(1000) takes the
    // second.
    EXPECT_EQ(LongRandom(), 1410184549);
    EXPECT_EQ(Random(1000), 672584604 % 1000);
}

TEST(Generator, PaletteSetUp) {
    ResetRandom();
    std::uint8_t pal[PaletteSize];
    std::fill_n(pal, PaletteSize, std::uint8_t{0xEE});
    SetupPalette(pal);
    // Entry 1 is the first three draws modulo 256: 1410184549 gives 101.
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
    // Three draws for each of entries 1 to 255; entry 0 takes none.
    for (int i = 0; i < 765; ++i) LongRandom();
    EXPECT_EQ(RandomState(), after);
}

TEST(Generator, AnglesRoundedFromExtendedPrecision) {
    // EXPECT_EQ allows no tolerance, so a change in the last bit fails.
    EXPECT_EQ(DegreesToAngle(13), 0.22689280275926282);
    EXPECT_EQ(DegreesToAngle(98), 1.710422666954443);
    EXPECT_EQ(DegreesToAngle(0), 0.0);
}

} // namespace
