// FillSpans gives exactly the pixels that Fill sets on an image large enough for the whole
// ellipse, one span per row, top row first; and it refuses spans beyond the int32 range.
#include <ovantra/ovantra.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

TEST(FillSpans, AreThePixelsThatFillSets) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 300; ++i) {
        const double a = 0.5 + 80 * unit(rng) * unit(rng);
        const double b = i % 3 == 0 ? 0.5 + 3 * unit(rng) : 0.5 + 80 * unit(rng);
        const ovantra::Ellipse e{90, 80, a, b, -7 + 14 * unit(rng)};
        SCOPED_TRACE(testing::Message() << "a " << a << " b " << b << " angle " << e.angle);
        const std::int32_t side = 200;
        std::vector<std::uint8_t> filled(side * side, 0), spanned(side * side, 0);
        ovantra::Fill({filled.data(), side, side, side}, e, 1);
        const std::vector<ovantra::Span> spans = ovantra::FillSpans(e);
        for (std::size_t k = 0; k < spans.size(); ++k) {
            const ovantra::Span& s = spans[k];
            ASSERT_LE(s.x0, s.x1);
            if (k > 0) {
                ASSERT_GT(s.y, spans[k - 1].y) << "rows out of order";
            }
            for (std::int32_t x = s.x0; x <= s.x1; ++x) spanned[s.y * side + x] = 1;
        }
        ASSERT_EQ(spanned, filled);
    }
}

TEST(FillSpans, NeedInt32Coordinates) {
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    // The box reaches a (rounded) from the centre: 30 columns at angle 0, 10 rows.
    EXPECT_NO_THROW(ovantra::FillSpans({max - 30, min + 10, 30, 10, 0}));
    EXPECT_THROW(ovantra::FillSpans({max - 29, 0, 30, 10, 0}), ovantra::Error);
    EXPECT_THROW(ovantra::FillSpans({min + 29, 0, 30, 10, 0}), ovantra::Error);
    EXPECT_THROW(ovantra::FillSpans({0, max - 9, 30, 10, 0}), ovantra::Error);
    const std::vector<ovantra::Span> spans = ovantra::FillSpans({max - 30, min + 10, 30, 10, 0});
    EXPECT_EQ(spans.front().y, min);
    EXPECT_EQ(spans.back().y, min + 20);
}

} // namespace
