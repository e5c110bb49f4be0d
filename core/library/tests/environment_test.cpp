// The caller's floating-point environment is saved and restored, never changed, and never
// changes what is drawn: the same pixels come out under any rounding mode, x87 precision,
// pending flags or trap mask the caller has set. Threads draw separate images at once.
#include "test_image.h"
#include "testing/fp_environment/caller_environment.h"

#include <ovantra/ovantra.h>

#include <gtest/gtest.h>

#include <cfenv>
#include <thread>
#include <vector>

namespace {

using ovantra_test::TestImage;

using fp_environment::Apply;
using fp_environment::CallerEnvironment;
using fp_environment::Reset;
using fp_environment::Snapshot;
using fp_environment::Take;

// Ellipses made beforehand, in the default environment, so that the drawing alone runs in the
// caller's and the test's own arithmetic raises no flag in between.
std::vector<ovantra::Ellipse> Ellipses(std::int32_t seed) {
    std::vector<ovantra::Ellipse> ellipses;
    for (int i = 0; i < 12; ++i) {
        const ovantra::Ellipse e{(seed * 37 + i * 29) % 140 - 10, (seed * 11 + i * 17) % 110 - 10,
                                 3.5 + i * 4.25, 1.5 + i * 2.5, 0.1 + i * 0.7 + seed};
        ellipses.push_back(e);
        ellipses.push_back({e.cx, e.cy, e.b * 1.5, e.a, -e.angle});
    }
    return ellipses;
}

std::vector<std::uint8_t> DrawAll(const std::vector<ovantra::Ellipse>& ellipses, bool bottomUp) {
    TestImage image(120, 90, 3, bottomUp);
    for (std::size_t i = 0; i < ellipses.size(); i += 2) {
        ovantra::FillOutlined(image.Ref(), ellipses[i], static_cast<std::uint8_t>(i + 1), 200);
        ovantra::OutlineXor(image.Ref(), ellipses[i + 1], 0x55);
    }
    (void)ovantra::FillSpans(ellipses.front());
    std::vector<std::uint8_t> pixels;
    for (std::int32_t y = 0; y < image.Height(); ++y)
        for (std::int32_t x = 0; x < image.Width(); ++x) pixels.push_back(image.At(x, y));
    return pixels;
}

TEST(Environment, IsRestoredAndDoesNotChangeThePixels) {
    Reset();
    const std::vector<ovantra::Ellipse> ellipses = Ellipses(1);
    const std::vector<std::uint8_t> expected = DrawAll(ellipses, false);
    const CallerEnvironment callers[] = {
        {FE_UPWARD, false, FE_INEXACT, 0},
        {FE_DOWNWARD, true, FE_DIVBYZERO | FE_OVERFLOW, 0},
        {FE_TOWARDZERO, false, FE_INVALID | FE_UNDERFLOW, 0},
        // Traps on every fault: a fault flag the library raised and left would stop the test.
        {FE_TONEAREST, true, 0, FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW},
    };
    for (const CallerEnvironment& c : callers) {
        SCOPED_TRACE(testing::Message() << "rounding " << c.rounding << ", double precision "
                                        << c.doublePrecision << ", flags " << c.pendingFlags);
        Apply(c);
        const Snapshot before = Take();
        const std::vector<std::uint8_t> got = DrawAll(ellipses, false);
        const Snapshot after = Take();
        Reset();
        EXPECT_EQ(after, before);
        EXPECT_TRUE(got == expected) << "other pixels than in the default environment";
    }
}

TEST(Environment, AnErrorRestoresItToo) {
    Apply({FE_UPWARD, true, FE_INEXACT, 0});
    const Snapshot before = Take();
    std::uint8_t pixel = 0;
    EXPECT_THROW(ovantra::Fill({&pixel, 1, 1, 1}, {0, 0, 1, 0, 0}, 1), ovantra::Error);
    const Snapshot after = Take();
    Reset();
    EXPECT_EQ(after, before);
}

// DrawList's threads start from the caller's environment, traps and all, and must draw in the
// library's; the caller's comes back, and the pixels are those of the default environment.
TEST(Environment, DrawListsThreadsDrawInTheLibrarysEnvironment) {
    Reset();
    const std::vector<ovantra::Ellipse> ellipses = Ellipses(3);
    std::vector<ovantra::ListItem<std::uint8_t>> items;
    for (std::size_t i = 0; i < ellipses.size(); ++i)
        items.push_back({ellipses[i], {static_cast<std::uint8_t>(i + 1), 200}});
    const auto draw = [&] {
        TestImage image(120, 90, 3, true);
        ovantra::DrawList(image.Ref(), items.data(), items.size(), {3, 8});
        std::vector<std::uint8_t> pixels;
        for (std::int32_t y = 0; y < image.Height(); ++y)
            for (std::int32_t x = 0; x < image.Width(); ++x) pixels.push_back(image.At(x, y));
        return pixels;
    };
    const std::vector<std::uint8_t> expected = draw();
    Apply({FE_DOWNWARD, true, FE_INEXACT, FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW});
    const Snapshot before = Take();
    const std::vector<std::uint8_t> got = draw();
    const Snapshot after = Take();
    Reset();
    EXPECT_EQ(after, before);
    EXPECT_TRUE(got == expected) << "other pixels than in the default environment";
}

TEST(Environment, ThreadsDrawSeparateImagesAtOnce) {
    std::vector<std::vector<ovantra::Ellipse>> ellipses;
    std::vector<std::vector<std::uint8_t>> expected;
    for (int t = 0; t < 4; ++t) {
        ellipses.push_back(Ellipses(t));
        expected.push_back(DrawAll(ellipses.back(), t % 2 == 0));
    }
    std::vector<std::vector<std::uint8_t>> got(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &got, &ellipses] {
            // One thread draws under a rounding mode of its own, which must not reach the others.
            if (t == 2) std::fesetround(FE_UPWARD);
            for (int repeat = 0; repeat < 20; ++repeat)
                got[static_cast<std::size_t>(t)] =
                    DrawAll(ellipses[static_cast<std::size_t>(t)], t % 2 == 0);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(got == expected) << "a thread drew other pixels than alone";
}

} // namespace
