// The centre rule's fill against its definition: random ellipses of every size and placement,
// thin ones and b = 0 among them, against MPFR, where only disagreements within the documented
// tie bound 2^-59 (1 + r) are allowed; axis-aligned ones on a grid of 2^-8 against exact
// integers, where none are.
#include "centre_canvas.h"
#include "centre_reference.h"

#include <ovantra/ovantra.h>

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using centre_test::AlignedGrid;
using centre_test::Canvas;
using centre_test::MpfrEllipse;

// The double nearest k pi / 2.
double QuarterTurns(long k) {
    mpfr_t v;
    mpfr_init2(v, 256);
    mpfr_const_pi(v, MPFR_RNDN);
    mpfr_mul_si(v, v, k, MPFR_RNDN);
    mpfr_div_ui(v, v, 2, MPFR_RNDN);
    const double d = mpfr_get_d(v, MPFR_RNDN);
    mpfr_clear(v);
    return d;
}

// A semi-axis of one of the size classes, 0 and below a pixel included.
double SemiAxis(std::mt19937_64& random) {
    switch (random() % 6) {
    case 0: return std::uniform_real_distribution<double>(0, 1)(random);
    case 1: return std::uniform_real_distribution<double>(1, 10)(random);
    case 2: return std::uniform_real_distribution<double>(10, 100)(random);
    case 3: return std::uniform_real_distribution<double>(100, 3000)(random);
    case 4: return std::uniform_real_distribution<double>(0.5, 40)(random);
    default: return 0;
    }
}

struct Tally {
    long pixels = 0, withinBound = 0, beyondBound = 0;
};

// Draws e on a small canvas and holds every pixel to the MPFR predicate.
void CheckAgainstMpfr(const ovantra::SubpixelEllipse& e, Canvas& canvas, Tally& tally) {
    ovantra::Fill(canvas.Ref(), e, 1);
    ASSERT_TRUE(canvas.GuardsIntact());
    MpfrEllipse reference(e.cx, e.cy, e.a, e.b, e.angle);
    const double lo = std::min(e.a, e.b), hi = std::max(e.a, e.b);
    const double bound = lo > 0 ? std::ldexp(1.0, -59) * (1 + hi / lo) : 0;
    for (std::int32_t y = 0; y < canvas.Height(); ++y)
        for (std::int32_t x = 0; x < canvas.Width(); ++x) {
            ++tally.pixels;
            const bool drawn = canvas.At(x, y) == 1;
            const bool inside = lo > 0 && reference.QMinusOne(x, y) <= 0;
            if (drawn == inside) continue;
            const double distance = std::fabs(reference.QMinusOne(x, y));
            if (distance < bound) {
                ++tally.withinBound;
            } else {
                ++tally.beyondBound;
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") drawn " << drawn
                              << ", |Q - 1| = " << distance << " for {" << e.cx << ", " << e.cy
                              << ", " << e.a << ", " << e.b << ", " << e.angle << "}";
            }
        }
}

void RandomEllipsesAgainstMpfr(std::uint64_t seed, int count, std::int32_t width,
                               std::int32_t height) {
    std::mt19937_64 random(seed);
    Tally tally;
    for (int i = 0; i < count; ++i) {
        const double a = SemiAxis(random);
        // A third are thin: b a small fraction of a.
        const double b = random() % 3 == 0
                             ? a * std::uniform_real_distribution<double>(0.001, 0.05)(random)
                             : SemiAxis(random);
        const double angle = std::uniform_real_distribution<double>(-7, 7)(random);
        Canvas canvas(width, height);
        // Across every border: centres from beyond one side to beyond the other.
        const double reach = std::max(a, b) * 1.1 + 3;
        const double cx = std::uniform_real_distribution<double>(-reach, width + reach)(random);
        const double cy = std::uniform_real_distribution<double>(-reach, height + reach)(random);
        CheckAgainstMpfr({cx, cy, a, b, angle}, canvas, tally);
        if (::testing::Test::HasFatalFailure() || tally.beyondBound > 5) return;
    }
    EXPECT_EQ(tally.beyondBound, 0);
    ::testing::Test::RecordProperty("within_bound", static_cast<int>(tally.withinBound));
}

TEST(CentreExactness, RandomEllipsesMatchTheRealPredicate) {
    RandomEllipsesAgainstMpfr(17, 400, 40, 32);
}

// Slow: many more, on larger images.
TEST(CentreExactnessSweep, RandomEllipsesMatchTheRealPredicate) {
    RandomEllipsesAgainstMpfr(23, 6000, 96, 80);
}

// Centres exactly on, or a rounding away from, the curve: the ties that the bound is about.
TEST(CentreExactness, NearTiesStayWithinTheBound) {
    std::mt19937_64 random(5);
    Tally tally;
    for (int i = 0; i < 300; ++i) {
        const double a = std::uniform_real_distribution<double>(0.5, 60)(random);
        const double b = std::uniform_real_distribution<double>(0.5, 60)(random);
        const double angle = std::uniform_real_distribution<double>(0, 3.2)(random);
        // Put the centre so that pixel (10, 10)'s centre lies on the curve, as nearly as doubles
        // allow: the point at parameter t of the ellipse, in image coordinates.
        const double t = std::uniform_real_distribution<double>(0, 6.3)(random);
        const double c = std::cos(angle), s = std::sin(angle);
        const double u = a * std::cos(t), v = b * std::sin(t);
        const double dx = u * c + v * s, dy = -u * s + v * c;
        Canvas canvas(21, 21);
        CheckAgainstMpfr({10 - dx, 10 - dy, a, b, angle}, canvas, tally);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(tally.beyondBound, 0);
}

// Multiples of pi/2 with inputs on a 2^-8 grid: the exact predicate, no exceptions.
TEST(CentreExactness, QuarterTurnsAreExact) {
    std::mt19937_64 random(99);
    std::vector<long> turns;
    for (long k = -8; k <= 8; ++k) turns.push_back(k);
    for (int i = 0; i < 40; ++i) turns.push_back(static_cast<long>(random() % (1 << 20)) - (1 << 19));
    long ties = 0;
    for (int i = 0; i < 1500; ++i) {
        const long k = turns[static_cast<std::size_t>(i) % turns.size()];
        const double angle = k == 0 && i % 2 ? -0.0 : QuarterTurns(k);
        std::int64_t a256, b256;
        if (i % 3 == 0) { // whole and half pixels: many centres exactly on the curve
            a256 = 128 * static_cast<std::int64_t>(random() % 40);
            b256 = 128 * static_cast<std::int64_t>(random() % 40);
        } else {
            a256 = static_cast<std::int64_t>(random() % (3000 * 256 + 1)) >> (random() % 12);
            b256 = static_cast<std::int64_t>(random() % (3000 * 256 + 1)) >> (random() % 12);
        }
        const std::int64_t cx256 =
            (static_cast<std::int64_t>(random() % 80) - 20) * 256 + (i % 3 == 0 ? 128 * (random() % 2) : random() % 256);
        const std::int64_t cy256 =
            (static_cast<std::int64_t>(random() % 64) - 16) * 256 + (i % 3 == 0 ? 128 * (random() % 2) : random() % 256);
        const bool along = (k % 2) == 0; // the a-axis along x
        const AlignedGrid grid{cx256, cy256, along ? a256 : b256, along ? b256 : a256};
        const ovantra::SubpixelEllipse e{cx256 / 256.0, cy256 / 256.0, a256 / 256.0, b256 / 256.0,
                                         angle};
        Canvas canvas(40, 32);
        ovantra::Fill(canvas.Ref(), e, 1);
        ASSERT_TRUE(canvas.GuardsIntact());
        for (std::int32_t y = 0; y < 32; ++y)
            for (std::int32_t x = 0; x < 40; ++x) {
                if (grid.ax256 != 0 && grid.ay256 != 0 && grid.Excess(x, y) == 0) ++ties;
                ASSERT_EQ(canvas.At(x, y) == 1, grid.Inside(x, y))
                    << "pixel (" << x << ", " << y << ") for {" << e.cx << ", " << e.cy << ", "
                    << e.a << ", " << e.b << ", k = " << k << "}";
            }
    }
    EXPECT_GT(ties, 100); // the ties were there to be decided
}

// The doubles nearest k pi/2 count as multiples of pi/2: the ellipse 10 x 5 passes exactly
// through the centres (+-8, +-3) (64/100 + 9/25 = 1), which are inside. Were such an angle taken
// as turned by its rounding error r, Q at two of them would exceed 1 by about 0.14 r, far above
// the extended evaluation's rounding, and they would fall outside.
TEST(CentreExactness, DoublesNearestQuarterTurnsAreAligned) {
    std::mt19937_64 random(1);
    std::vector<long> turns;
    for (long k = -4096; k <= 4096; ++k) turns.push_back(k);
    for (int i = 0; i < 4000; ++i) turns.push_back(static_cast<long>(random() % (1 << 21)) - (1 << 20));
    for (const long k : turns) {
        const ovantra::SubpixelEllipse e{0, 0, 10, 5, QuarterTurns(k)};
        const bool along = k % 2 == 0;
        std::set<std::pair<std::int64_t, std::int64_t>> filled;
        for (const ovantra::Span& s : ovantra::FillSpans(e))
            for (std::int64_t x = s.x0; x <= s.x1; ++x) filled.insert({x, s.y});
        for (const std::int64_t sx : {-1, 1})
            for (const std::int64_t sy : {-1, 1}) {
                const std::pair<std::int64_t, std::int64_t> p =
                    along ? std::pair<std::int64_t, std::int64_t>{8 * sx, 3 * sy}
                          : std::pair<std::int64_t, std::int64_t>{3 * sx, 8 * sy};
                ASSERT_TRUE(filled.count(p)) << "k = " << k << ", pixel (" << p.first << ", "
                                             << p.second << ")";
            }
    }
}

// The exact decision holds where doubles cannot evaluate it: subnormal offsets and semi-axes.
TEST(CentreExactness, QuarterTurnsWithExtremeDoubles) {
    const double tiny = std::ldexp(1.0, -1070);
    struct Case {
        ovantra::SubpixelEllipse e;
        std::int32_t x, y;
        bool inside;
    };
    const Case cases[] = {
        {{5 + std::ldexp(1.0, -50), 5, 5, 5, 0}, 10, 5, true},   // just left of the curve's point
        {{5 - std::ldexp(1.0, -50), 5, 5, 5, 0}, 10, 5, false},  // just right of it
        {{tiny, 0, 5, 3, 0}, 5, 0, true},                        // a subnormal offset
        {{tiny, 0, 5, 3, 0}, -5, 0, false},
        {{0, 0, tiny, tiny, 0}, 0, 0, true},                     // a subnormal ellipse at a centre
        {{tiny, 0, tiny, tiny, 0}, 0, 0, true},                  // its edge on the centre
        {{2 * tiny, 0, tiny, tiny, 0}, 0, 0, false},
        {{3, 4, 5, 5, 0}, 0, 0, true},                           // (3, 4, 5)
        {{3, 4, 5, 5, QuarterTurns(3)}, 6, 8, true},
        {{3, 4, 5, 3, QuarterTurns(1)}, 3, -1, true},            // the a-axis along y
        {{3, 4, 5, 3, QuarterTurns(1)}, 8, 4, false},
    };
    for (const Case& c : cases) {
        // FillSpans, unclipped, so that the centre needs no shifting, which would round.
        bool inside = false;
        for (const ovantra::Span& span : ovantra::FillSpans(c.e))
            inside = inside || (span.y == c.y && span.x0 <= c.x && c.x <= span.x1);
        EXPECT_EQ(inside, c.inside) << "{" << c.e.cx << ", " << c.e.cy << ", " << c.e.a << ", "
                                    << c.e.b << "} at (" << c.x << ", " << c.y << ")";
    }
}

// Found by centre_rule_fuzzer: a subnormal b at a small angle, r = 2^26. The fast test's factor
// cos / b overflowed to infinity and called the centre (10, 0), at Q = 0.996, outside.
TEST(CentreExactness, SubnormalSemiAxisAtAnAngle) {
    const ovantra::SubpixelEllipse e{10, 0x0.00040000007p-1022, 0x1.f004023fff8p-1008,
                                     0x0.0004014000002p-1022, 0x1p-895};
    const std::vector<ovantra::Span> spans = ovantra::FillSpans(e);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].y, 0);
    EXPECT_EQ(spans[0].x0, 10);
    EXPECT_EQ(spans[0].x1, 10);
}

} // namespace
