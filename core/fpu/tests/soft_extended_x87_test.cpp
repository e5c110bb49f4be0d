// SoftExtended against the x87 unit of the machine the tests run on, bit for bit and flag for
// flag, on every operation: the special values against each other, and a seeded run of operands
// shaped to reach every path of the rounding (alignment, cancellation, carries, ties, gradual
// underflow, overflow, NaN payloads).
//
// OVANTRA_SOFT_FLOAT_OPS sets how many operations the seeded run makes (default 600000) and
// OVANTRA_SOFT_FLOAT_SEED its seed, for a long run by hand:
//   OVANTRA_SOFT_FLOAT_OPS=100000000 build/default/core/fpu/tests/fpu_tests
//     --gtest_filter='SoftExtendedX87.*'
#include "testing/extended/x87_ops.h"

#if OVANTRA_HAVE_X87
#include "fpu/fpu.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

#if OVANTRA_HAVE_X87

constexpr int Bias = ExtendedExponentBias;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

ExtendedParts Parts(bool negative, int exponent, std::uint64_t significand) {
    return {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent), significand};
}

std::uint64_t EnvironmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// Every class of value once or twice, the unsupported encodings included.
std::vector<ExtendedParts> SpecialValues() {
    std::vector<ExtendedParts> values;
    for (const bool negative : {false, true}) {
        for (const auto& [exponent, significand] : std::vector<std::pair<int, std::uint64_t>>{
                 {0, 0},                             // zero
                 {0, 1},                             // smallest denormal
                 {0, 0x7FFF'FFFF'FFFF'FFFF},         // largest denormal
                 {0, 0x8000'0000'0000'0000},         // pseudo-denormal
                 {1, IntegerBit},                    // smallest normal
                 {Bias, IntegerBit},                 // 1
                 {Bias, 0xC000'0000'0000'0000},      // 1.5
                 {Bias + 62, 0xFFFF'FFFF'FFFF'FFFF}, // 2^63 - 1/2, rounds past INT64_MAX
                 {0x7FFE, 0xFFFF'FFFF'FFFF'FFFF},    // largest finite
                 {0x7FFF, IntegerBit},               // infinity
                 {0x7FFF, 0xC000'0000'0000'0000},    // default NaN, quiet
                 {0x7FFF, 0xC000'0000'0000'0001},    // quiet NaN
                 {0x7FFF, 0x8000'0000'0000'0001},    // signalling NaN
                 {0x7FFF, 0x8000'0000'0000'0002},    // signalling NaN, larger payload
                 {Bias, 0x4000'0000'0000'0000},      // unnormal
                 {0x7FFF, 0},                        // pseudo-infinity
                 {0x7FFF, 0x4000'0000'0000'0000},    // pseudo-NaN
             })
            values.push_back(Parts(negative, exponent, significand));
    }
    return values;
}

class ExtendedDifference {
public:
    void Check(ExtendedOp op, const ExtendedOperands& in) {
        const ExtendedOutcome x87 = X87Outcome(op, in);
        const ExtendedOutcome soft = SoftOutcome(op, in);
        ++operations_;
        if (soft == x87) return;
        if (mismatches_++ < 20) ADD_FAILURE() << DescribeMismatch(op, in, soft, x87);
    }
    void CheckAll(const ExtendedOperands& in) {
        for (const ExtendedOp op : AllExtendedOps) Check(op, in);
    }
    std::uint64_t Operations() const { return operations_; }
    std::uint64_t Mismatches() const { return mismatches_; }

private:
    std::uint64_t operations_ = 0;
    std::uint64_t mismatches_ = 0;
};

// Operands drawn in shapes that each aim at part of the arithmetic; a uniform draw of 80 bits
// would almost never produce a tie, a denormal or a cancellation.
class OperandShapes {
public:
    explicit OperandShapes(std::uint64_t seed) : random_(seed) {}

    ExtendedOperands Next() {
        ExtendedOperands in{};
        if (Below(12) == 0) {
            // Two 33-bit odd significands: their product has 65 or 66 bits, and with 65 it
            // lies exactly halfway between two extended numbers.
            in.a = ThirtyThreeBits();
            in.b = ThirtyThreeBits();
        } else {
            in.a = Value();
            in.b = Partner(in.a);
            if (Below(3) == 0) std::swap(in.a, in.b);
        }
        in.d = Double();
        in.i = Integer();
        return in;
    }

private:
    std::uint64_t Bits() { return random_(); }
    int Below(int n) { return static_cast<int>(Bits() % static_cast<std::uint64_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Coin() { return (Bits() & 1) != 0; }

    // A significand with its integer bit: random, or with few bits set, or all ones below a cut,
    // since carries and exact results come from those.
    std::uint64_t Significand() {
        switch (Below(6)) {
        case 0:
        case 1:
            return IntegerBit | Bits();
        case 2: {
            std::uint64_t s = IntegerBit;
            for (int k = Below(4); k > 0; --k) s |= std::uint64_t{1} << Below(64);
            return s;
        }
        case 3: // just above a power of two
            return IntegerBit | (Bits() >> Between(40, 63));
        case 4: // just below one
            return ~std::uint64_t{0} - (Bits() >> Between(40, 63));
        default:
            return IntegerBit | (~std::uint64_t{0} >> Below(64));
        }
    }

    ExtendedParts Value() {
        const bool negative = Coin();
        switch (Below(11)) {
        case 0: { // uniform bits, mostly with the integer bit
            ExtendedParts p{static_cast<std::uint16_t>(Bits()), Bits()};
            if (Below(8) != 0) p.significand |= IntegerBit;
            return p;
        }
        case 1:
        case 2: // near 1
            return Parts(negative, Between(Bias - 4, Bias + 4), Significand());
        case 3: // near overflow
            return Parts(negative, Between(0x7FFE - 70, 0x7FFE), Significand());
        case 4: // near and below the normal range
            return Below(3) == 0 ? Parts(negative, 0, Significand() >> Between(1, 63))
                                 : Parts(negative, Between(1, 70), Significand());
        case 5: { // the special values
            static const std::vector<ExtendedParts> specials = SpecialValues();
            ExtendedParts p =
                specials[static_cast<std::size_t>(Below(static_cast<int>(specials.size())))];
            if ((p.signExponent & 0x7FFF) == 0x7FFF && (p.significand << 1) != 0 && Coin())
                p.significand |= Bits() >> 2; // another payload, signalling or quiet as it was
            return p;
        }
        case 6: // halfway for the conversion to double: bit 10 set and nothing below
        {
            const int exponent = Below(3) == 0   ? Between(Bias - 1022 - 56, Bias - 1022)
                                 : Below(2) == 0 ? Between(Bias + 1020, Bias + 1024)
                                                 : Between(Bias - 10, Bias + 10);
            std::uint64_t s = (Significand() & ~std::uint64_t{0x7FF}) | 0x400;
            if (Below(4) == 0) s |= Bits() & 0x3FF; // just past halfway
            return Parts(negative, exponent, s);
        }
        case 7: { // halfway for the conversion to an integer, up to 2^63 and past it
            const int power = Between(-2, 64);
            if (power < 0) return Parts(negative, Bias + power, Significand());
            const int cut = 62 - power; // the bit that is worth one half
            std::uint64_t s = Significand();
            if (cut >= 0) {
                s &= ~((std::uint64_t{1} << (cut + 1)) - 1);
                s |= std::uint64_t{1} << cut;
            }
            return Parts(negative, Bias + power, s);
        }
        case 8: // products and sums of doubles, as the ellipse's set-up makes them
            return PartsOf(SetUpValue());
        case 9: { // a double's own value
            double d = Double();
            return PartsOf(static_cast<long double>(d));
        }
        default: // anywhere in range
            return Parts(negative, Between(1, 0x7FFE), Significand());
        }
    }

    long double SetUpValue() {
        const long double a = Moderate(), b = Moderate(), c = Moderate(), e = Moderate();
        switch (Below(4)) {
        case 0:
            return a * b + c * e;
        case 1:
            return a * b - c * e;
        case 2:
            return sqrtl(std::fabs(a * b + c * e));
        default:
            return (a * a - b * b) / (c + e);
        }
    }

    double Moderate() {
        std::uniform_real_distribution<double> magnitude(-20, 20);
        const double x = std::exp2(magnitude(random_));
        return Coin() ? -x : x;
    }

    ExtendedParts ThirtyThreeBits() {
        const std::uint64_t odd = (std::uint64_t{1} << 32) | (Bits() >> 32) | 1;
        return Parts(Coin(), Between(Bias - 40, Bias + 40), odd << 31);
    }

    // The second operand: independent, or placed against the first for one path.
    ExtendedParts Partner(ExtendedParts a) {
        const int exponent = a.signExponent & 0x7FFF;
        const bool negative = Coin();
        switch (Below(11)) {
        case 0:
        case 1:
            return Value();
        case 2: // the same magnitude, either sign: x - x, x + -x, x / x
            return {static_cast<std::uint16_t>(a.signExponent ^ (Coin() ? 0x8000 : 0)),
                    a.significand};
        case 3: { // a neighbour: cancellation, and quotients near 1
            const std::uint64_t delta = Bits() >> Between(40, 63);
            std::uint64_t s = Coin() ? a.significand + delta : a.significand - delta;
            if (s < IntegerBit) s |= IntegerBit;
            return {a.signExponent, s};
        }
        case 4: { // half an ulp of a and thereabouts: ties of the sum
            const int shift = Between(62, 66);
            std::uint64_t s =
                Below(2) == 0 ? IntegerBit | (Bits() >> Between(56, 63)) : Significand();
            return Parts(negative, std::max(0, exponent - shift), s);
        }
        case 5: { // exponents a few apart: alignment with carries and borrows
            const int e = std::min(0x7FFE, std::max(1, exponent - Between(-3, 70)));
            return Parts(negative, e, Significand());
        }
        case 6:
            return ThirtyThreeBits();
        case 7: { // a times a 65-bit number, whose quotient by a lands next to a halfway point
            long double c = ToLongDouble(Parts(false, Bias, Significand()));
            return PartsOf(ToLongDouble(a) * c);
        }
        case 8: // a square, whose root lands next to a halfway point
            return PartsOf(ToLongDouble(a) * ToLongDouble(a));
        case 9: // in range of a product or quotient with a that underflows or overflows
            return Parts(negative, Coin() ? Between(0, 70) : Between(0x7FFE - 70, 0x7FFE),
                         Significand());
        default: { // a product or a quotient with a that lands at a chosen exponent: across
                   // the whole denormal range and below it, or at the edge of overflow
            const int target = Below(3) != 0 ? Between(-140, 2) : Between(0x7FFE - 2, 0x7FFF);
            const int e = Coin() ? target - exponent + Bias : exponent - target + Bias;
            return Parts(negative, std::min(0x7FFE, std::max(1, e)), Significand());
        }
        }
    }

    double Double() {
        std::uint64_t bits = Bits();
        switch (Below(4)) {
        case 0: // subnormal, zero, infinity or NaN
            bits &= Coin() ? 0x800F'FFFF'FFFF'FFFF : 0xFFFF'FFFF'FFFF'FFFF;
            if (Coin()) bits |= 0x7FF0'0000'0000'0000;
            break;
        case 1:
            return Moderate();
        default:
            break;
        }
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

    std::int64_t Integer() {
        static constexpr std::int64_t edges[] = {0,         1,         -1,        INT32_MAX,
                                                 INT32_MIN, INT64_MAX, INT64_MIN, INT64_MIN + 1};
        switch (Below(3)) {
        case 0:
            return edges[Below(8)];
        case 1:
            return static_cast<std::int64_t>(Bits()) >> Below(64);
        default:
            return static_cast<std::int64_t>(Bits());
        }
    }

    std::mt19937_64 random_;
};

class SoftExtendedX87 : public ::testing::Test {
protected:
    void SetUp() override { SetFpuEnvironment(); }
    void TearDown() override { SetFpuEnvironment(); }
};

TEST_F(SoftExtendedX87, EveryPairOfSpecialValues) {
    const std::vector<ExtendedParts> values = SpecialValues();
    ExtendedDifference difference;
    for (const ExtendedParts& a : values)
        for (const ExtendedParts& b : values) difference.CheckAll({a, b, 0.0, 0});
    EXPECT_EQ(difference.Mismatches(), 0u) << "of " << difference.Operations() << " operations";
}

// Significands at and next to powers of two, whose products and quotients land exactly on, or
// a sticky bit away from, a halfway point once shifted onto the denormal grid.
TEST_F(SoftExtendedX87, ProductsAndQuotientsAcrossTheBottomOfTheRange) {
    const std::uint64_t significands[] = {IntegerBit,
                                          IntegerBit | 1,
                                          IntegerBit | 2,
                                          IntegerBit | (std::uint64_t{1} << 32),
                                          0xC000'0000'0000'0000,
                                          0xC000'0000'0000'0001,
                                          0xFFFF'FFFF'FFFF'FFFF,
                                          0xFFFF'FFFF'FFFF'FFFE,
                                          0xAAAA'AAAA'AAAA'AAAB};
    ExtendedDifference difference;
    for (int target = -140; target <= 2; ++target) {
        for (const std::uint64_t sa : significands) {
            for (const std::uint64_t sb : significands) {
                // The smallest normal exponent times or over one near 1: the result's exponent
                // is about target, 1 - target the shift onto the denormal grid.
                const ExtendedParts a = Parts(false, 1, sa);
                difference.Check(ExtendedOp::Multiply,
                                 {a, Parts(true, Bias - 1 + target, sb), 0.0, 0});
                difference.Check(ExtendedOp::Divide,
                                 {a, Parts(true, Bias + 1 - target, sb), 0.0, 0});
            }
        }
    }
    EXPECT_EQ(difference.Mismatches(), 0u) << "of " << difference.Operations() << " operations";
}

TEST_F(SoftExtendedX87, ConversionsOfSpecialDoublesAndIntegers) {
    ExtendedDifference difference;
    for (const std::uint64_t bits :
         {0x0000'0000'0000'0000ull, 0x8000'0000'0000'0000ull, 0x0000'0000'0000'0001ull,
          0x000F'FFFF'FFFF'FFFFull, 0x0010'0000'0000'0000ull, 0x7FEF'FFFF'FFFF'FFFFull,
          0x7FF0'0000'0000'0000ull, 0xFFF0'0000'0000'0000ull, 0x7FF0'0000'0000'0001ull,
          0xFFF7'FFFF'FFFF'FFFFull, 0x7FF8'0000'0000'0000ull, 0xFFF8'0000'0000'0001ull}) {
        double d;
        std::memcpy(&d, &bits, sizeof d);
        difference.Check(ExtendedOp::FromDouble, {{}, {}, d, 0});
    }
    for (const std::int64_t i :
         {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{INT32_MIN},
          std::int64_t{INT32_MAX}, INT64_MIN, INT64_MAX, INT64_MIN + 1, std::int64_t{1} << 62}) {
        difference.Check(ExtendedOp::FromInt32, {{}, {}, 0.0, i});
        difference.Check(ExtendedOp::FromInt64, {{}, {}, 0.0, i});
    }
    EXPECT_EQ(difference.Mismatches(), 0u);
}

TEST_F(SoftExtendedX87, SeededRunOfShapedOperands) {
    const std::uint64_t operations = EnvironmentNumber("OVANTRA_SOFT_FLOAT_OPS", 600'000);
    const std::uint64_t seed = EnvironmentNumber("OVANTRA_SOFT_FLOAT_SEED", 14);
    OperandShapes shapes(seed);
    ExtendedDifference difference;
    const auto start = std::chrono::steady_clock::now();
    while (difference.Operations() < operations) difference.CheckAll(shapes.Next());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    RecordProperty("operations", std::to_string(difference.Operations()));
    std::printf("%llu operations (seed %llu) compared in %.1f s\n",
                static_cast<unsigned long long>(difference.Operations()),
                static_cast<unsigned long long>(seed), elapsed.count());
    EXPECT_EQ(difference.Mismatches(), 0u) << "of " << difference.Operations() << " operations";
}

#else

TEST(SoftExtendedX87, NeedsAnX87) {
    GTEST_SKIP() << "no x87 unit on this processor to compare with";
}

#endif

} // namespace
