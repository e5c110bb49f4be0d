// The 128-bit steps against the arithmetic facts that define them, and the portable versions
// against the native ones where the compiler has a 128-bit type.
#include "fpu/wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::uint64_t Max = ~std::uint64_t{0};

// Found by ordinary lookup from the tests below. GoogleTest's own templates would not find it in
// this unnamed namespace, so pairs are compared inside EXPECT_TRUE, not with EXPECT_EQ.
bool operator==(Uint128 p, Uint128 q) {
    return p.hi == q.hi && p.lo == q.lo;
}

Uint128 Plus(Uint128 x, std::uint64_t y) {
    const std::uint64_t lo = x.lo + y;
    // The low sum wrapped exactly when it ends up below y: Max + 1 gives 0, and 0 < 1 carries one
    // into hi.
    return {x.hi + (lo < y), lo};
}

// Operands with the patterns that stress carries and digit estimates, then random ones.
std::vector<std::uint64_t> Words() {
    std::vector<std::uint64_t> words = {0,
                                        1,
                                        2,
                                        0xFFFF'FFFF,
                                        0x1'0000'0000,
                                        0x1'0000'0001,
                                        0x7FFF'FFFF'FFFF'FFFF,
                                        0x8000'0000'0000'0000,
                                        0x8000'0000'0000'0001,
                                        0x8000'0000'FFFF'FFFF,
                                        0xFFFF'FFFF'0000'0000,
                                        0xFFFF'FFFF'0000'0001,
                                        Max - 1,
                                        Max};
    std::mt19937_64 random(7);
    // The shift of 0 to 63 varies the bit length, so small divisors turn up as well as large ones.
    // A word may come out as 0 or repeat, so users of the list must handle zero.
    for (int k = 0; k < 300; ++k) words.push_back(random() >> (random() % 64));
    return words;
}

TEST(WideInteger, CountLeadingZerosOfEverySingleBitAndOfRandomWords) {
    for (int bit = 0; bit < 64; ++bit) {
        const std::uint64_t x = std::uint64_t{1} << bit;
        EXPECT_EQ(PortableCountLeadingZeros64(x), 63 - bit);
        EXPECT_EQ(CountLeadingZeros64(x), 63 - bit);
        // Filling every bit below the top one must not change the count: for bit 3, 8 | 7 is 15,
        // still with 60 leading zeros.
        EXPECT_EQ(PortableCountLeadingZeros64(x | (x - 1)), 63 - bit);
    }
    for (const std::uint64_t x : Words()) {
        // The builtin behind CountLeadingZeros64 is undefined for 0.
        if (x != 0) {
            EXPECT_EQ(PortableCountLeadingZeros64(x), CountLeadingZeros64(x));
        }
    }
}

TEST(WideInteger, ProductsHaveTheRightLowWordAndDivideBackExactly) {
    const std::vector<std::uint64_t> words = Words();
    for (const std::uint64_t a : words) {
        for (const std::uint64_t b : words) {
            for (const Uint128 p : {Multiply64(a, b), PortableMultiply64(a, b)}) {
                EXPECT_EQ(p.lo, a * b);
                // This keeps b above zero, and a * b < 2^64 * b puts p.hi below b, as the division
                // needs. Dividing back brings in the high word, which the low-word check cannot
                // see.
                if (a < b) {
                    const QuotientRemainder q = Divide128By64(p, b);
                    EXPECT_EQ(q.quotient, a);
                    EXPECT_EQ(q.remainder, 0u);
                }
            }
        }
    }
    // (2^64 - 1)^2 = (2^64 - 2) * 2^64 + 1. The parentheses around the braced value keep its comma
    // from splitting the macro's arguments.
    EXPECT_TRUE(PortableMultiply64(Max, Max) == (Uint128{Max - 1, 1}));
    EXPECT_TRUE(PortableMultiply64(std::uint64_t{1} << 32, std::uint64_t{1} << 32) ==
                (Uint128{1, 0}));
}

TEST(WideInteger, QuotientTimesDivisorPlusRemainderIsTheNumerator) {
    const std::vector<std::uint64_t> words = Words();
    std::mt19937_64 random(11);
    for (const std::uint64_t d : words) {
        if (d == 0) continue;
        for (const std::uint64_t lo : {std::uint64_t{0}, Max, std::uint64_t{random()}}) {
            // The largest high word and a random one, both below d.
            for (const std::uint64_t hi : {d - 1, random() % d}) {
                // With hi = d - 1 and lo = Max, n is d * 2^64 - 1, so the quotient reaches its
                // limit, Max, with remainder d - 1.
                const Uint128 n{hi, lo};
                const QuotientRemainder native = Divide128By64(n, d);
                const QuotientRemainder portable = PortableDivide128By64(n, d);
                EXPECT_EQ(portable.quotient, native.quotient) << hi << ':' << lo << " / " << d;
                EXPECT_EQ(portable.remainder, native.remainder) << hi << ':' << lo << " / " << d;
                EXPECT_LT(native.remainder, d);
                // Together with the remainder being below d, this identity admits only one
                // quotient. It still tests the division where no 128-bit type exists and both
                // results above come from the portable code.
                EXPECT_TRUE(Plus(Multiply64(native.quotient, d), native.remainder) == n);
            }
        }
    }
}

#if OVANTRA_HAVE_INT128
TEST(WideInteger, PortableProductsEqualTheNativeOnes) {
    std::mt19937_64 random(13);
    for (int k = 0; k < 100'000; ++k) {
        const std::uint64_t a = random() >> (random() % 64), b = random() >> (random() % 64);
        const Uint128 native = Multiply64(a, b), portable = PortableMultiply64(a, b);
        // ASSERT ends the test at the first mismatch instead of reporting up to 100,000 of them.
        ASSERT_EQ(portable.hi, native.hi) << a << " * " << b;
        ASSERT_EQ(portable.lo, native.lo) << a << " * " << b;
    }
}
#endif

} // namespace
