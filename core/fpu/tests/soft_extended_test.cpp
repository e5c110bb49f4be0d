// SoftExtended on any processor, against what the format's rules say without running it: values
// worked out by hand, exact results of integer arithmetic, and the host's own double
// arithmetic where an extended result is exact. The x87 itself is the oracle of
// soft_extended_x87_test.cpp.
#include "fpu/soft_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int Bias = ExtendedExponentBias;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr int AllFaults = SoftInvalid | SoftDivideByZero | SoftOverflow;

SoftExtended Make(int signExponent, std::uint64_t significand) {
    return SoftExtended::FromParts({static_cast<std::uint16_t>(signExponent), significand});
}

// 2^power, for powers in the normal range.
SoftExtended Power(int power) {
    return Make(Bias + power, IntegerBit);
}

const SoftExtended PlusZero = Make(0, 0);
const SoftExtended MinusZero = Make(0x8000, 0);
const SoftExtended Infinity = Make(0x7FFF, IntegerBit);
const SoftExtended DefaultNaN = Make(0xFFFF, 0xC000'0000'0000'0000);
const SoftExtended SmallestDenormal = Make(0, 1);
const SoftExtended SmallestNormal = Make(1, IntegerBit);
const SoftExtended Largest = Make(0x7FFE, ~std::uint64_t{0});
const SoftExtended QuietNaN = Make(0x7FFF, 0xC000'0000'0000'0005);
const SoftExtended SignallingNaN = Make(0x7FFF, 0x8000'0000'0000'0005);

std::string Hex(SoftExtended x) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.Parts().signExponent,
                  static_cast<unsigned long long>(x.Parts().significand));
    return text;
}

std::uint64_t BitsOf(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

double DoubleOf(std::uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

class SoftExtendedTest : public ::testing::Test {
protected:
    void SetUp() override { ClearSoftFaultFlags(AllFaults); }
};

struct Case {
    const char* what;
    SoftExtended result;
    int flags; // what computing result raised, recorded as the table is built
    SoftExtended expected;
    int expectedFlags;
};

// Evaluates the expression with the flags cleared and records what it raised.
#define CASE(expression, expected, expectedFlags)                                                  \
    [&] {                                                                                          \
        ClearSoftFaultFlags(AllFaults);                                                            \
        const SoftExtended r = (expression);                                                       \
        const int flags = SoftFaultFlags();                                                        \
        return Case{#expression, r, flags, (expected), (expectedFlags)};                           \
    }()

void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(c.result), Hex(c.expected)) << c.what;
        EXPECT_EQ(c.flags, c.expectedFlags) << c.what;
    }
}

TEST_F(SoftExtendedTest, RoundsHalfwayCasesToEven) {
    const SoftExtended one = 1;
    const SoftExtended ulp = Power(-63); // of 1
    const std::vector<Case> cases = {
        CASE(one + Power(-64), one, 0),                        // down to the even 1
        CASE((one + ulp) + Power(-64), one + 2 * ulp, 0),      // up to the even neighbour
        CASE(one + Power(-64) * 1.5, one + ulp, 0),            // past halfway
        CASE(one - Power(-65), one, 0),                        // 1 is even, 1 - 2^-64 odd
        CASE(SmallestDenormal / 2, PlusZero, 0),               // half the grid: to 0
        CASE(SmallestDenormal * 3 / 2, Make(0, 2), 0),         // 1.5 grid steps: to 2
        CASE(-(SmallestDenormal * 5) / 2, Make(0x8000, 2), 0), // 2.5 steps: to 2
        CASE(SmallestNormal - SmallestDenormal, Make(0, ~IntegerBit), 0), // the largest denormal
        CASE(Make(0, ~IntegerBit) + SmallestDenormal, SmallestNormal, 0),
        // Halfway on the denormal grid plus a bit that only the product's low word holds, which
        // must not be lost: 2^61 + 1/2 + 2^-65 steps and 1/2 + 2^-64 - 2^-127 steps round up.
        // Then 2^63 - 1/2 steps, up to the even 2^63: the smallest normal number.
        CASE(Make(1, IntegerBit | 1) * Make(Bias - 2, IntegerBit | 1),
             Make(0, (std::uint64_t{1} << 61) + 1), 0),
        CASE(Make(1, IntegerBit | 1) * Make(Bias - 65, ~std::uint64_t{0}), SmallestDenormal, 0),
        CASE(SmallestNormal * Make(Bias - 1, ~std::uint64_t{0}), SmallestNormal, 0),
        // Largest has an odd significand, so its halfway point rounds up, past the range.
        CASE(Largest + Make(0x7FFE - 64, IntegerBit), Infinity, SoftOverflow),
        CASE(Largest + Make(0x7FFE - 65, IntegerBit), Largest, 0),
        CASE(Largest * 2, Infinity, SoftOverflow),
        CASE(-Largest * Largest, -Infinity, SoftOverflow),
        CASE(Sqrt(Make(Bias, 0xC000'0000'0000'0000)), Make(Bias, 0x9CC4'70A0'4909'73E8), 0),
        CASE(Sqrt(Largest), Make(Bias + 8191, ~std::uint64_t{0}), 0),
        CASE(Sqrt(SmallestDenormal), Make(Bias - 8223, 0xB504'F333'F9DE'6484), 0),
    };
    ExpectCases(cases);
}

TEST_F(SoftExtendedTest, ZerosInfinitiesAndInvalidOperations) {
    const SoftExtended one = 1, five = 5;
    const std::vector<Case> cases = {
        CASE(five - five, PlusZero, 0),
        CASE(-five + five, PlusZero, 0),
        CASE(MinusZero + MinusZero, MinusZero, 0),
        CASE(MinusZero - PlusZero, MinusZero, 0),
        CASE(PlusZero + MinusZero, PlusZero, 0),
        CASE(MinusZero * five, MinusZero, 0),
        CASE(PlusZero / -five, MinusZero, 0),
        CASE(-five / Infinity, MinusZero, 0),
        CASE(Sqrt(MinusZero), MinusZero, 0),
        CASE(Sqrt(Infinity), Infinity, 0),
        CASE(one / PlusZero, Infinity, SoftDivideByZero),
        CASE(one / MinusZero, -Infinity, SoftDivideByZero),
        CASE(-SmallestDenormal / PlusZero, -Infinity, SoftDivideByZero),
        CASE(Infinity / MinusZero, -Infinity, 0), // no division by zero: the dividend is infinite
        CASE(Infinity - five, Infinity, 0),
        CASE(Infinity + Infinity, Infinity, 0),
        CASE(Infinity - Infinity, DefaultNaN, SoftInvalid),
        CASE(PlusZero * -Infinity, DefaultNaN, SoftInvalid),
        CASE(PlusZero / MinusZero, DefaultNaN, SoftInvalid),
        CASE(Infinity / -Infinity, DefaultNaN, SoftInvalid),
        CASE(Sqrt(-one), DefaultNaN, SoftInvalid),
        CASE(Sqrt(-Infinity), DefaultNaN, SoftInvalid),
        CASE(Sqrt(-SmallestDenormal), DefaultNaN, SoftInvalid),
    };
    ExpectCases(cases);
}

// The x87's rules: a quiet NaN before a signalling one, then the larger significand, then the
// positive one; the result is quiet, and only a signalling operand is invalid. An unsupported
// encoding is invalid whatever else is there.
TEST_F(SoftExtendedTest, NaNOperandsPropagateAsOnTheX87) {
    const SoftExtended small = Make(0x7FFF, 0xC000'0000'0000'0001);
    const SoftExtended large = Make(0xFFFF, 0xC000'0000'0000'0002);
    const SoftExtended signallingLarge = Make(0x7FFF, 0x8000'0000'0000'0009);
    const SoftExtended unnormal = Make(Bias, 0x4000'0000'0000'0000);
    const std::vector<Case> cases = {
        CASE(small + large, large, 0),
        CASE(large * small, large, 0),
        CASE(small - -small, small, 0), // the operand's own sign, not negated
        CASE(-small / small, small, 0),
        CASE(QuietNaN + signallingLarge, QuietNaN, SoftInvalid),
        CASE(signallingLarge * 2, Make(0x7FFF, 0xC000'0000'0000'0009), SoftInvalid),
        CASE(SignallingNaN - signallingLarge, Make(0x7FFF, 0xC000'0000'0000'0009), SoftInvalid),
        CASE(Sqrt(-SignallingNaN), Make(0xFFFF, 0xC000'0000'0000'0005), SoftInvalid),
        CASE(PlusZero * QuietNaN, QuietNaN, 0),
        CASE(Infinity - QuietNaN, QuietNaN, 0),
        CASE(unnormal + QuietNaN, DefaultNaN, SoftInvalid),
        CASE(unnormal * PlusZero, DefaultNaN, SoftInvalid),
        CASE(Sqrt(Make(0x7FFF, 0)), DefaultNaN, SoftInvalid),
        CASE(-SignallingNaN, Make(0xFFFF, 0x8000'0000'0000'0005), 0), // only the sign changes
    };
    ExpectCases(cases);
}

// A pseudo-denormal has the value of the normal number with exponent 1, and arithmetic gives it
// in that encoding.
TEST_F(SoftExtendedTest, PseudoDenormalsReadAsTheSmallestExponent) {
    const SoftExtended pseudo = Make(0, IntegerBit | 3);
    EXPECT_EQ(Hex(pseudo + PlusZero), Hex(Make(1, IntegerBit | 3)));
    EXPECT_EQ(Hex(pseudo * 1), Hex(Make(1, IntegerBit | 3)));
    EXPECT_TRUE(pseudo == Make(1, IntegerBit | 3));
    EXPECT_EQ(SoftFaultFlags(), 0);
}

TEST_F(SoftExtendedTest, IntegerArithmeticIsExact) {
    std::mt19937_64 random(3);
    for (int k = 0; k < 20'000; ++k) {
        const std::int64_t a = static_cast<std::int32_t>(random());
        const std::int64_t b = static_cast<std::int32_t>(random()) | 1;
        const SoftExtended x = a, y = b;
        EXPECT_EQ(Hex(x + y), Hex(SoftExtended(a + b))) << a << " + " << b;
        EXPECT_EQ(Hex(x - y), Hex(SoftExtended(a - b))) << a << " - " << b;
        EXPECT_EQ(Hex(x * y), Hex(SoftExtended(a * b))) << a << " * " << b;
        EXPECT_EQ(Hex(x * y / y), Hex(x)) << a << " * " << b << " / " << b;
        EXPECT_EQ(Hex(Sqrt(x * x)), Hex(SoftExtended(a < 0 ? -a : a))) << a;
        EXPECT_EQ(RoundToInt64(x * y), a * b);
    }
    EXPECT_EQ(SoftFaultFlags(), 0);
}

// Where the extended result is exact, rounding it to double must give what the host's double
// arithmetic gives directly: sums of doubles whose exponents lie close together and products
// of doubles with short significands fit in 64 bits.
TEST_F(SoftExtendedTest, ExactResultsRoundToDoubleAsDoubleArithmeticDoes) {
    std::mt19937_64 random(5);
    const auto shortDouble = [&](int bits, int exponent) {
        const double significand =
            static_cast<double>((random() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1)));
        const double d = std::ldexp(significand, exponent - bits);
        return (random() & 1) != 0 ? -d : d;
    };
    for (int k = 0; k < 20'000; ++k) {
        const int e = static_cast<int>(random() % 2000) - 1000;
        const double a = shortDouble(53, e);
        const double b = shortDouble(53, e - static_cast<int>(random() % 11));
        EXPECT_EQ(BitsOf(static_cast<double>(SoftExtended(a) + b)), BitsOf(a + b))
            << a << " + " << b;
        EXPECT_EQ(BitsOf(static_cast<double>(SoftExtended(a) - b)), BitsOf(a - b))
            << a << " - " << b;
        // Products across the whole range of double, subnormal and overflowing ones included.
        const double c = shortDouble(32, static_cast<int>(random() % 2200) - 1100);
        const double d = shortDouble(32, static_cast<int>(random() % 2200) - 1100);
        const double product = c * d;
        // 0 * inf: every host has its own default NaN (x86-64 a negative one, ARM64 a positive
        // one); ours is the x87's, whatever the host.
        if (std::isnan(product))
            EXPECT_TRUE(std::isnan(static_cast<double>(SoftExtended(c) * d))) << c << " * " << d;
        else
            EXPECT_EQ(BitsOf(static_cast<double>(SoftExtended(c) * d)), BitsOf(product))
                << c << " * " << d;
    }
}

TEST_F(SoftExtendedTest, DoublesAndIntegersRoundTrip) {
    std::mt19937_64 random(9);
    for (int k = 0; k < 20'000; ++k) {
        std::uint64_t bits = random();
        if (k % 3 == 0) bits &= 0x800F'FFFF'FFFF'FFFF; // subnormal or zero
        if (((bits >> 52) & 0x7FF) == 0x7FF) continue; // NaNs have their own test
        EXPECT_EQ(BitsOf(static_cast<double>(SoftExtended(DoubleOf(bits)))), bits);
        const auto i = static_cast<std::int64_t>(random() >> (1 + random() % 63));
        EXPECT_EQ(RoundToInt64(SoftExtended(i)), i);
        EXPECT_EQ(RoundToInt64(SoftExtended(-i)), -i);
    }
    for (const std::int64_t i : {INT64_MIN, INT64_MAX, INT64_MIN + 1, std::int64_t{0}})
        EXPECT_EQ(RoundToInt64(SoftExtended(i)), i);
    EXPECT_EQ(BitsOf(static_cast<double>(SoftExtended(INFINITY))), BitsOf(INFINITY));
    EXPECT_EQ(SoftFaultFlags(), 0);
}

TEST_F(SoftExtendedTest, ConversionToDoubleRoundsOnceIntoItsRange) {
    struct Conversion {
        SoftExtended from;
        std::uint64_t bits;
        int flags;
    };
    const Conversion conversions[] = {
        {Power(0) + Power(-53), 0x3FF0'0000'0000'0000, 0},     // halfway: down to even
        {Power(0) + Power(-53) * 3, 0x3FF0'0000'0000'0002, 0}, // halfway: up to even
        {Power(0) + Power(-53) + Power(-63), 0x3FF0'0000'0000'0001, 0},
        {Power(-1075), 0, 0},                     // half the smallest subnormal
        {Power(-1075) + Power(-1075 - 63), 1, 0}, // just past it
        {Power(-1075) * 3, 2, 0},                 // 1.5 subnormal steps: to 2
        {Power(-1074) * 2.5, 2, 0},
        {-Power(-1022) + Power(-1075), 0x8010'0000'0000'0000, 0}, // to the smallest normal
        {SmallestDenormal, 0, 0},
        {Power(1024) - Power(971), 0x7FEF'FFFF'FFFF'FFFF, 0},
        {Power(1024) - Power(970), 0x7FF0'0000'0000'0000, SoftOverflow}, // halfway, up: over
        {-Largest, 0xFFF0'0000'0000'0000, SoftOverflow},
        {MinusZero, 0x8000'0000'0000'0000, 0},
        {Make(0xFFFF, 0xC000'0000'0000'0801), 0xFFF8'0000'0000'0001, 0}, // payload cut
        {SignallingNaN, 0x7FF8'0000'0000'0000, SoftInvalid},
        {Make(Bias, 1), 0xFFF8'0000'0000'0000, SoftInvalid}, // unnormal: the default NaN
    };
    for (const Conversion& c : conversions) {
        ClearSoftFaultFlags(AllFaults);
        EXPECT_EQ(BitsOf(static_cast<double>(c.from)), c.bits) << Hex(c.from);
        EXPECT_EQ(SoftFaultFlags(), c.flags) << Hex(c.from);
    }
    ClearSoftFaultFlags(AllFaults);
    EXPECT_EQ(Hex(SoftExtended(DoubleOf(0x7FF0'0000'0000'0001))),
              Hex(Make(0x7FFF, 0xC000'0000'0000'0800)));
    EXPECT_EQ(SoftFaultFlags(), SoftInvalid); // a signalling NaN arrives quiet
}

TEST_F(SoftExtendedTest, RoundingToAnIntegerTiesToEvenAndRefusesWhatDoesNotFit) {
    struct Rounding {
        SoftExtended from;
        std::int64_t to;
        int flags;
    };
    const Rounding roundings[] = {
        {0.5, 0, 0},
        {1.5, 2, 0},
        {2.5, 2, 0},
        {-2.5, -2, 0},
        {-0.5, 0, 0},
        {0.25, 0, 0},
        {SmallestDenormal, 0, 0},
        {Power(64), INT64_MIN, SoftInvalid},
        {Make(Bias + 62, ~std::uint64_t{0}), INT64_MIN, SoftInvalid}, // 2^63 - 1/2: to 2^63
        {Make(Bias + 62, ~std::uint64_t{0} - 2), INT64_MAX - 1, 0},   // 2^63 - 3/2: to even
        {-Power(63), INT64_MIN, 0},
        {Power(63), INT64_MIN, SoftInvalid},
        {-Power(63) - 1, INT64_MIN, SoftInvalid},
        {Infinity, INT64_MIN, SoftInvalid},
        {QuietNaN, INT64_MIN, SoftInvalid},
    };
    for (const Rounding& r : roundings) {
        ClearSoftFaultFlags(AllFaults);
        EXPECT_EQ(RoundToInt64(r.from), r.to) << Hex(r.from);
        EXPECT_EQ(SoftFaultFlags(), r.flags) << Hex(r.from);
    }
}

TEST_F(SoftExtendedTest, ComparisonsOrderValuesAndLeaveNaNsUnordered) {
    const SoftExtended ascending[] = {-Infinity,
                                      -Largest,
                                      -1,
                                      -SmallestDenormal,
                                      PlusZero,
                                      SmallestDenormal,
                                      Make(0, ~IntegerBit),
                                      SmallestNormal,
                                      1,
                                      1 + Power(-63),
                                      Largest,
                                      Infinity};
    const int n = static_cast<int>(std::size(ascending));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const SoftExtended a = ascending[i], b = ascending[j];
            EXPECT_EQ(a == b, i == j) << i << ' ' << j;
            EXPECT_EQ(a != b, i != j) << i << ' ' << j;
            EXPECT_EQ(a < b, i < j) << i << ' ' << j;
            EXPECT_EQ(a <= b, i <= j) << i << ' ' << j;
            EXPECT_EQ(a > b, i > j) << i << ' ' << j;
            EXPECT_EQ(a >= b, i >= j) << i << ' ' << j;
        }
    }
    EXPECT_TRUE(MinusZero == PlusZero);
    EXPECT_FALSE(MinusZero < PlusZero);
    EXPECT_EQ(SoftFaultFlags(), 0);

    // A quiet NaN is invalid only to the ordering comparisons, a signalling one to all.
    EXPECT_FALSE(QuietNaN == QuietNaN);
    EXPECT_TRUE(QuietNaN != 1);
    EXPECT_TRUE(IsNaN(QuietNaN));
    EXPECT_FALSE(IsFinite(QuietNaN));
    EXPECT_EQ(SoftFaultFlags(), 0);
    EXPECT_FALSE(QuietNaN <= QuietNaN);
    EXPECT_EQ(SoftFaultFlags(), SoftInvalid);
    ClearSoftFaultFlags(AllFaults);
    EXPECT_FALSE(1 == SignallingNaN);
    EXPECT_EQ(SoftFaultFlags(), SoftInvalid);
    ClearSoftFaultFlags(AllFaults);
    EXPECT_TRUE(IsNaN(Make(Bias, 1))); // an unnormal counts as a NaN, and an invalid one
    EXPECT_EQ(SoftFaultFlags(), SoftInvalid);

    EXPECT_TRUE(IsFinite(SmallestDenormal));
    EXPECT_FALSE(IsFinite(-Infinity));
    EXPECT_TRUE(SignBit(MinusZero));
    EXPECT_TRUE(SignBit(-QuietNaN));
    EXPECT_FALSE(SignBit(PlusZero));
}

// Doubles and integers convert on either side of an operator, as they meet a long double, and
// the compound operators are the binary ones.
TEST_F(SoftExtendedTest, MixedOperandsAndCompoundAssignment) {
    SoftExtended x = 0.5;
    EXPECT_EQ(Hex(x * 2), Hex(SoftExtended(1)));
    EXPECT_EQ(Hex(3 * x), Hex(SoftExtended(1.5)));
    EXPECT_EQ(Hex(x - 0.25), Hex(SoftExtended(0.25)));
    EXPECT_EQ(Hex(1.0 / x), Hex(SoftExtended(2)));
    EXPECT_EQ(Hex(x + std::int64_t{1}), Hex(SoftExtended(1.5)));
    EXPECT_TRUE(x < 1);
    EXPECT_TRUE(0.25 < x);
    const SoftExtended third = SoftExtended(1) / 3;
    SoftExtended y = third;
    y += 2;
    EXPECT_EQ(Hex(y), Hex(third + 2));
    y -= third;
    EXPECT_EQ(Hex(y), Hex(third + 2 - third));
    y *= third;
    EXPECT_EQ(Hex(y), Hex((third + 2 - third) * third));
    y /= 7.0;
    EXPECT_EQ(Hex(y), Hex((third + 2 - third) * third / 7.0));
    EXPECT_EQ(Hex(SoftExtended()), Hex(PlusZero));
}

TEST_F(SoftExtendedTest, FaultFlagsAreStickyAndBelongToTheirThread) {
    SoftExtended one = 1;
    (void)(one / 0);
    (void)(one + 1);
    EXPECT_EQ(SoftFaultFlags(), SoftDivideByZero);
    (void)(Largest * 4);
    EXPECT_EQ(SoftFaultFlags(), SoftDivideByZero | SoftOverflow);
    ClearSoftFaultFlags(SoftDivideByZero);
    EXPECT_EQ(SoftFaultFlags(), SoftOverflow);

    int seenByOtherThread = -1;
    std::thread other([&] {
        seenByOtherThread = SoftFaultFlags();
        (void)Sqrt(-one);
    });
    other.join();
    EXPECT_EQ(seenByOtherThread, 0);
    EXPECT_EQ(SoftFaultFlags(), SoftOverflow);
    RaiseSoftFaultFlags(SoftInvalid);
    EXPECT_EQ(SoftFaultFlags(), SoftInvalid | SoftOverflow);
}

} // namespace
