// The sine and cosine against MPFR: every result must be MPFR's own rounding to nearest at 64
// bits, on random angles, on the demo's, and on the angles that stress the reduction (those
// nearest multiples of pi/2), the tiny ones and the special encodings. Beside the results, the
// error bound that the rounding test relies on is measured, and the constants and the table are
// compared with their definitions.
#include "fpu/angle_reduction.h"
#include "fpu/sine_cosine.h"
#include "fpu/sine_cosine_constants.h"
#include "fpu/sine_cosine_stage.h"
#include "fpu/sine_cosine_table.h"
#include "mpfr_oracle.h"
#include "press/degrees.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint64_t TopBit = std::uint64_t{1} << 63;

ExtendedParts FromDouble(double v) {
    BigFloat x(64);
    mpfr_set_d(x, v, MPFR_RNDN);
    return ToExtended(x);
}

ExtendedParts Negated(ExtendedParts p) {
    return {static_cast<std::uint16_t>(p.signExponent ^ ExtendedSignBit), p.significand};
}

ExtendedParts WithExponent(int exponent, std::uint64_t significand) {
    return {static_cast<std::uint16_t>(exponent + ExtendedExponentBias), significand};
}

// The angle's neighbours in the extended format, `count` either side, and itself.
void AddNeighbours(std::vector<ExtendedParts>& out, mpfr_ptr centre, int count) {
    BigFloat x(64);
    mpfr_set(x, centre, MPFR_RNDN);
    for (int i = 0; i < count; ++i) mpfr_nextbelow(x);
    for (int i = -count; i <= count; ++i) {
        out.push_back(ToExtended(x));
        mpfr_nextabove(x);
    }
}

// Uniform in value over [0, pi), with full 64-bit significands.
std::vector<ExtendedParts> UniformBelowPi(std::size_t count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    BigFloat pi(256), x(64);
    mpfr_const_pi(pi, MPFR_RNDZ);
    std::vector<ExtendedParts> out;
    for (std::size_t i = 0; i < count; ++i) {
        mpfr_set_ui(x, random(), MPFR_RNDN);
        mpfr_mul(x, x, pi, MPFR_RNDZ);
        mpfr_mul_2si(x, x, -64, MPFR_RNDZ);
        out.push_back(ToExtended(x));
    }
    return out;
}

// Random significands with exponents uniform in [lowest, highest], half of them negative when
// `signs`.
std::vector<ExtendedParts> RandomBinades(std::size_t count, int lowest, int highest, bool signs,
                                         std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> exponent(lowest, highest);
    std::vector<ExtendedParts> out;
    for (std::size_t i = 0; i < count; ++i) {
        const ExtendedParts p = WithExponent(exponent(random), random() | TopBit);
        out.push_back(signs && (random() & 1) != 0 ? Negated(p) : p);
    }
    return out;
}

// The demo's rotations, whole degrees 0 ... 179 as the demo converts them; the set-up passes
// them on unchanged, since they lie in [0, pi) already.
std::vector<ExtendedParts> DemoAngles() {
    std::vector<ExtendedParts> out;
    for (std::int32_t d = 0; d < 180; ++d) out.push_back(FromDouble(DegreesToAngle(d)));
    return out;
}

// The extended values nearest k pi/2 and their neighbours: for small k, and for the k that come
// closest to an extended value in their binades (from the continued fractions of pi/2 scaled to
// each binade), up to the last multiple below 2^32.
std::vector<ExtendedParts> NearMultiplesOfHalfPi() {
    std::vector<ExtendedParts> out;
    BigFloat halfPi(512), x(64);
    mpfr_const_pi(halfPi, MPFR_RNDN);
    mpfr_div_2ui(halfPi, halfPi, 1, MPFR_RNDN);
    for (unsigned long k : {1ul, 2ul, 3ul, 4ul, 5ul, 6ul, 7ul, 8ul, 131ul, 34435ul, 40179ul,
                            7186007ul, 411301173ul, 822602346ul, 2734261102ul}) {
        mpfr_mul_ui(x, halfPi, k, MPFR_RNDN);
        AddNeighbours(out, x, 4);
    }
    return out;
}

// Every binade's power of two, its successor and its largest value, down to the smallest normal.
std::vector<ExtendedParts> PowersOfTwo() {
    std::vector<ExtendedParts> out;
    for (int e = 1 - ExtendedExponentBias; e <= 1; ++e)
        for (std::uint64_t m : {TopBit, TopBit + 1, ~std::uint64_t{0}})
            out.push_back(WithExponent(e, m));
    return out;
}

struct AngleSet {
    const char* name;
    std::vector<ExtendedParts> (*make)();
};

const AngleSet AngleSets[] = {
    {"UniformBelowPi", [] { return UniformBelowPi(200000, 1); }},
    {"NegativeBelowPi",
     [] {
         std::vector<ExtendedParts> v = UniformBelowPi(20000, 2);
         for (ExtendedParts& p : v) p = Negated(p);
         return v;
     }},
    {"DemoAngles", DemoAngles},
    {"NearMultiplesOfHalfPi", NearMultiplesOfHalfPi},
    {"PowersOfTwo", PowersOfTwo},
    // Below 1/2: the angle itself is the reduced argument, in the series alone below 2^-9.
    {"SmallBinades", [] { return RandomBinades(50000, -90, -2, false, 3); }},
    {"WholeDomain", [] { return RandomBinades(50000, -1, SinCosMaxExponent, true, 4); }},
};

class SineCosineAgainstMpfr : public ::testing::TestWithParam<AngleSet> {};

// Each entry point gives MPFR's results: the combined one, the fast path wherever it decides,
// and the exact path everywhere.
TEST_P(SineCosineAgainstMpfr, EveryResultIsCorrectlyRounded) {
    int mismatches = 0;
    const auto report = [&mismatches](const char* path, ExtendedParts theta, SineCosine got,
                                      SineCosine want) {
        if (++mismatches <= 5)
            ADD_FAILURE() << path << " at " << Describe(theta) << ": sin " << Describe(got.sine)
                          << ", cos " << Describe(got.cosine) << "; MPFR sin "
                          << Describe(want.sine) << ", cos " << Describe(want.cosine);
    };
    const auto same = [](SineCosine p, SineCosine q) {
        return p.sine == q.sine && p.cosine == q.cosine;
    };
    for (ExtendedParts theta : GetParam().make()) {
        const SineCosine want{MpfrSinOrCos(theta, false), MpfrSinOrCos(theta, true)};
        const SineCosine got = CorrectlyRoundedSinCos(theta);
        if (!same(got, want)) report("CorrectlyRoundedSinCos", theta, got, want);
        SineCosine fast{};
        if (FastSinCos(theta, fast) && !same(fast, want)) report("FastSinCos", theta, fast, want);
        const SineCosine exact = ExactSinCos(theta);
        if (!same(exact, want)) report("ExactSinCos", theta, exact, want);
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Sets, SineCosineAgainstMpfr, ::testing::ValuesIn(AngleSets),
                         [](const ::testing::TestParamInfo<AngleSet>& set) {
                             return std::string(set.param.name);
                         });

DecodedAngle Decode(ExtendedParts p) {
    return {(p.signExponent & ExtendedSignBit) != 0,
            (p.signExponent & ExtendedExponentMask) - ExtendedExponentBias, p.significand};
}

// Tiny angles whose sine or cosine lies within about 2^-64 of a unit in the last place of a
// rounding boundary: theta^3/6 or theta^2/2 near an odd number of half units. The fast path must
// leave some of them to the exact path, which must get all of them right, at its first width.
std::vector<ExtendedParts> NearBoundaries() {
    std::vector<ExtendedParts> out;
    BigFloat t(256), x(64);
    // sin theta = theta - theta^3/6 + ...: boundaries at theta - (j + 1/2) 2^(e - 63).
    for (int e = -33; e <= -29; ++e)
        for (int j = 0; j < 64; ++j) {
            mpfr_set_ui_2exp(t, 6ul * (2 * j + 1), e - 64, MPFR_RNDN);
            mpfr_cbrt(t, t, MPFR_RNDN);
            if (mpfr_get_exp(t) - 1 != e) continue; // not in this binade
            mpfr_set(x, t, MPFR_RNDN);
            AddNeighbours(out, x, 2);
        }
    // cos theta = 1 - theta^2/2 + ...: boundaries at 1 - (j + 1/2) 2^-64.
    for (unsigned long j = 0; j < 256; ++j) {
        mpfr_set_ui_2exp(t, 2 * j + 1, -64, MPFR_RNDN);
        mpfr_sqrt(t, t, MPFR_RNDN);
        mpfr_set(x, t, MPFR_RNDN);
        AddNeighbours(out, x, 2);
    }
    return out;
}

TEST(SineCosine, ExactPathDecidesWhereTheFastOneCannot) {
    int refused = 0, mismatches = 0;
    for (ExtendedParts theta : NearBoundaries()) {
        SineCosine four{};
        EXPECT_TRUE(SinCosStage<4>(Decode(theta), false, four)) << Describe(theta);
        const ExtendedParts sine = MpfrSinOrCos(theta, false), cosine = MpfrSinOrCos(theta, true);
        SineCosine fast{};
        if (!FastSinCos(theta, fast)) ++refused;
        const SineCosine exact = ExactSinCos(theta), got = CorrectlyRoundedSinCos(theta);
        if (exact.sine != sine || exact.cosine != cosine || got.sine != sine ||
            got.cosine != cosine) {
            if (++mismatches <= 5) ADD_FAILURE() << "at " << Describe(theta);
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(refused, 0) << "no angle of the set reached the exact path";
}

// Each width alone, where it decides, and the widest forced to decide.
template <int N> void ExpectStageAgrees(const std::vector<ExtendedParts>& angles, bool force) {
    int decided = 0;
    for (ExtendedParts theta : angles) {
        SineCosine out{};
        if (!SinCosStage<N>(Decode(theta), force, out)) continue;
        ++decided;
        EXPECT_EQ(out.sine, MpfrSinOrCos(theta, false)) << N << " limbs at " << Describe(theta);
        EXPECT_EQ(out.cosine, MpfrSinOrCos(theta, true)) << N << " limbs at " << Describe(theta);
    }
    EXPECT_GT(decided, 0);
}

TEST(SineCosine, EveryWidthGivesTheCorrectRoundingWhereItDecides) {
    std::vector<ExtendedParts> angles = UniformBelowPi(2000, 5);
    for (const auto& set : {RandomBinades(2000, -80, -2, true, 6), NearMultiplesOfHalfPi(),
                            RandomBinades(2000, -1, SinCosMaxExponent, true, 7)})
        angles.insert(angles.end(), set.begin(), set.end());
    ExpectStageAgrees<2>(angles, false);
    ExpectStageAgrees<4>(angles, false);
    ExpectStageAgrees<8>(angles, false);
    ExpectStageAgrees<8>(angles, true);
}

ExtendedParts Parts(std::uint16_t signExponent, std::uint64_t significand) {
    return {signExponent, significand};
}

// Inputs outside the series: zeros, subnormals, and what has no sine (NaN results).
TEST(SineCosine, ZerosSubnormalsAndInputsOutsideTheDomain) {
    const ExtendedParts one = Parts(0x3FFF, TopBit);
    const ExtendedParts nan = ExtendedDefaultNaN;
    struct Case {
        const char* what;
        ExtendedParts theta, sine, cosine;
    };
    const Case cases[] = {
        {"+0", Parts(0, 0), Parts(0, 0), one},
        {"-0", Parts(0x8000, 0), Parts(0x8000, 0), one},
        {"smallest subnormal", Parts(0, 1), Parts(0, 1), one},
        {"negative subnormal", Parts(0x8000, 0x7FFF0000u), Parts(0x8000, 0x7FFF0000u), one},
        {"pseudo-denormal, the value of field 1", Parts(0, TopBit | 5), Parts(1, TopBit | 5),
         one},
        {"+infinity", Parts(0x7FFF, TopBit), nan, nan},
        {"-infinity", Parts(0xFFFF, TopBit), nan, nan},
        {"quiet NaN, kept", Parts(0x7FFF, 0xC000000000001234u), Parts(0x7FFF, 0xC000000000001234u),
         Parts(0x7FFF, 0xC000000000001234u)},
        {"signalling NaN, quieted", Parts(0xFFFF, TopBit | 7), Parts(0xFFFF, 0xC000000000000007u),
         Parts(0xFFFF, 0xC000000000000007u)},
        {"pseudo-NaN", Parts(0x7FFF, 0x4000000000000001u), nan, nan},
        {"pseudo-infinity", Parts(0x7FFF, 0), nan, nan},
        {"unnormal", Parts(0x3FFF, 0x4000000000000000u), nan, nan},
        {"2^32", Parts(0x3FFF + 32, TopBit), nan, nan},
        {"-2^40", Parts(0x8000 | (0x3FFF + 40), TopBit), nan, nan},
    };
    for (const Case& c : cases) {
        SineCosine fast{};
        EXPECT_TRUE(FastSinCos(c.theta, fast)) << c.what;
        for (const SineCosine& r : {fast, ExactSinCos(c.theta), CorrectlyRoundedSinCos(c.theta)}) {
            EXPECT_EQ(r.sine, c.sine) << c.what << ": " << Describe(r.sine);
            EXPECT_EQ(r.cosine, c.cosine) << c.what << ": " << Describe(r.cosine);
        }
    }
    // The domain's edges: the largest angle inside (MPFR must agree there, as everywhere).
    const ExtendedParts largest = Parts(0x3FFF + 31, ~std::uint64_t{0});
    const SineCosine r = CorrectlyRoundedSinCos(largest);
    EXPECT_EQ(r.sine, MpfrSinOrCos(largest, false));
    EXPECT_EQ(r.cosine, MpfrSinOrCos(largest, true));
}

// (approximation - truth) in units of the approximation's last place.
template <int N> double ErrorInUnits(const Approximation<N>& a, mpfr_srcptr truth) {
    BigFloat x(64 * (N + 1) + mpfr_get_prec(truth) + 64);
    SetFixed(x, a.limbs); // limbs * 2^(-64 (N + 1))
    mpfr_mul_2si(x, x, 64 - a.shift, MPFR_RNDN);
    mpfr_sub(x, x, truth, MPFR_RNDN);
    mpfr_mul_2si(x, x, 64 * N + a.shift, MPFR_RNDN);
    return mpfr_get_d(x, MPFR_RNDN);
}

// The error of the approximations before rounding, against sin |r| and cos |r| for the exact
// r = |theta| - k pi/2: the derivation in sine_cosine_stage.h bounds it by 14.5 units, and the
// rounding test allows SinCosErrorBound.
template <int N> double LargestError(const std::vector<ExtendedParts>& angles) {
    double largest = 0;
    BigFloat pi(1600), r(1600), s(1200), c(1200);
    mpfr_const_pi(pi, MPFR_RNDN);
    for (ExtendedParts theta : angles) {
        DecodedAngle a = Decode(theta);
        a.negative = false;
        const ReducedAngle<N> reduced = ReduceAngle<N>(a);
        bool inTable = false;
        const auto f = sine_cosine_detail::EvaluateReduced(reduced, inTable);
        EXPECT_TRUE(reduced.usable && inTable) << Describe(theta);
        SetExtended(r, Parts(theta.signExponent & ExtendedExponentMask, theta.significand));
        BigFloat multiple(1600);
        mpfr_mul_ui(multiple, pi, reduced.k, MPFR_RNDN);
        mpfr_div_2ui(multiple, multiple, 1, MPFR_RNDN);
        mpfr_sub(r, r, multiple, MPFR_RNDN);
        EXPECT_EQ(mpfr_signbit(r) != 0, reduced.negative) << Describe(theta);
        mpfr_abs(r, r, MPFR_RNDN);
        mpfr_sin(s, r, MPFR_RNDN);
        mpfr_cos(c, r, MPFR_RNDN);
        largest = std::max({largest, std::fabs(ErrorInUnits(f.sine, s)),
                            std::fabs(ErrorInUnits(f.cosine, c))});
    }
    return largest;
}

TEST(SineCosine, ApproximationsStayWithinTheirErrorBound) {
    std::vector<ExtendedParts> angles = UniformBelowPi(20000, 8);
    for (const auto& set : {RandomBinades(5000, -200, -2, false, 9), NearMultiplesOfHalfPi(),
                            RandomBinades(5000, -1, SinCosMaxExponent, false, 10)})
        angles.insert(angles.end(), set.begin(), set.end());
    const double two = LargestError<2>(angles), four = LargestError<4>(angles);
    RecordProperty("LargestErrorTwoLimbs", std::to_string(two));
    RecordProperty("LargestErrorFourLimbs", std::to_string(four));
    EXPECT_LT(two, 14.5);
    EXPECT_LT(four, 14.5);
    EXPECT_LT(14.5, static_cast<double>(SinCosErrorBound));
}

// The constants against their definitions, each within the error its comment states.
TEST(SineCosineConstants, HalfPiIsTheTruncation) {
    BigFloat truth(1024);
    mpfr_const_pi(truth, MPFR_RNDN);
    mpfr_div_2ui(truth, truth, 1, MPFR_RNDN);
    mpfr_sub_ui(truth, truth, 1, MPFR_RNDN);
    const auto check = [](double units) {
        EXPECT_LE(units, 0);
        EXPECT_GT(units, -1);
    };
    check(UnitsFrom(HalfPiFraction<1>(), truth));
    check(UnitsFrom(HalfPiFraction<4>(), truth));
    check(UnitsFrom(HalfPiFraction<6>(), truth));
    check(UnitsFrom(HalfPiFraction<10>(), truth));
}

TEST(SineCosineConstants, TwoOverPiIsWithinTwo) {
    BigFloat truth(256), w(64);
    mpfr_const_pi(truth, MPFR_RNDN);
    mpfr_ui_div(truth, 2, truth, MPFR_RNDN);
    mpfr_mul_2si(truth, truth, 64, MPFR_RNDN);
    mpfr_set_ui(w, TwoOverPi64(), MPFR_RNDN);
    mpfr_sub(w, w, truth, MPFR_RNDN);
    EXPECT_LT(std::fabs(mpfr_get_d(w, MPFR_RNDN)), 2.0);
}

template <int N> void ExpectTaylorCoefficients() {
    constexpr const TaylorCoefficients<N>& taylor = Taylor<N>;
    BigFloat truth(64 * N + 64), bound(64);
    for (int k = 1; k <= taylor.sineTerms + 1; ++k) {
        mpfr_fac_ui(truth, 2 * k + 1, MPFR_RNDN);
        mpfr_ui_div(truth, 1, truth, MPFR_RNDN);
        const double units = UnitsFrom(taylor.sine[k - 1], truth);
        EXPECT_LE(units, 0) << "1/(" << 2 * k + 1 << ")! at " << N << " limbs";
        EXPECT_GT(units, -1.5) << "1/(" << 2 * k + 1 << ")! at " << N << " limbs";
    }
    for (int k = 1; k <= taylor.cosineTerms + 1; ++k) {
        mpfr_fac_ui(truth, 2 * k, MPFR_RNDN);
        mpfr_ui_div(truth, 1, truth, MPFR_RNDN);
        const double units = UnitsFrom(taylor.cosine[k - 1], truth);
        EXPECT_LE(units, 0) << "1/(" << 2 * k << ")! at " << N << " limbs";
        EXPECT_GT(units, -1.5) << "1/(" << 2 * k << ")! at " << N << " limbs";
    }
    // The first left-out terms, z^(K+1)/(2K+3)! and z^(K+1)/(2K+2)! at z = 2^-ZBound, stay
    // below u/4.
    const std::pair<int, int> leftOut[] = {{taylor.sineTerms, 3}, {taylor.cosineTerms, 2}};
    for (const auto& [terms, offset] : leftOut) {
        mpfr_fac_ui(bound, 2 * terms + offset, MPFR_RNDU);
        mpfr_ui_div(bound, 1, bound, MPFR_RNDU);
        mpfr_mul_2si(bound, bound, -ZBound * (terms + 1) + 64 * N + 2, MPFR_RNDU);
        EXPECT_LE(mpfr_get_d(bound, MPFR_RNDU), 1.0) << terms << " terms at " << N << " limbs";
    }
}

TEST(SineCosineConstants, TaylorCoefficientsAndTermCounts) {
    ExpectTaylorCoefficients<2>();
    ExpectTaylorCoefficients<4>();
    ExpectTaylorCoefficients<8>();
}

template <int N> void ExpectTable() {
    const SinCosTable<N>& table = SinCosTableAt<N>();
    BigFloat x(64), s(64 * N + 128), c(64 * N + 128);
    for (int j = 1; j < SinCosTableSize; ++j) {
        mpfr_set_ui_2exp(x, static_cast<unsigned long>(j), -TableBits, MPFR_RNDN);
        mpfr_sin(s, x, MPFR_RNDN);
        mpfr_cos(c, x, MPFR_RNDN);
        EXPECT_LE(std::fabs(UnitsFrom(table.sine[j], s)), 0.51) << "sin " << j << " / 2^" << TableBits;
        EXPECT_LE(std::fabs(UnitsFrom(table.cosine[j], c)), 0.51) << "cos " << j << " / 2^" << TableBits;
    }
}

TEST(SineCosineConstants, TableHoldsRoundedSinesAndCosines) {
    ExpectTable<2>();
    ExpectTable<4>();
    ExpectTable<8>();
}

} // namespace
