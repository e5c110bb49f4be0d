// The layout of one input of soft_extended_fuzzer: a run of cases, 29 bytes each (a shorter tail
// is ignored, and so is everything after the first MaxCases cases).
//
//   byte  0       shape    bit 0: a gets its integer bit when its exponent is not 0; bit 1:
//                          the same for b; bits 2-4: how b is placed against a (ShapeCase); bit
//                          5: cases 4 and 5 aim at a quotient instead of a product; bits 6-7:
//                          the significands' form (SignificandForm)
//   bytes 1-8     a        significand, little-endian
//   bytes 9-10    a        sign and exponent
//   bytes 11-18   b        significand
//   bytes 19-20   b        sign and exponent
//   bytes 21-28   x        d's bits and i, both
//
// make_soft_extended_corpus.py writes seeds in this layout; keep the two in step.
#pragma once

#include "testing/extended/extended_ops.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr std::size_t SoftExtendedCaseBytes = 29;
// Enough for variety within one input, few enough to keep thousands of inputs a second.
inline constexpr std::size_t MaxSoftExtendedCases = 16;

// How b's raw bits are placed against a, so that the fuzzer reaches aligned sums, cancellations,
// results at the edges of the range and exact halfway products without guessing 80 bits.
enum ShapeCase {
    Independent = 0,
    Aligned = 1,       // b's exponent a few below a's: (b's exponent modulo 72) below
    Neighbour = 2,     // a's significand with b's low byte flipped in, a's exponent
    SameMagnitude = 3, // a with b's sign
    AtTheBottom = 4,   // a product (or quotient) with a near the denormal range and below it
    AtTheTop = 5,      // a product (or quotient) with a at the edge of overflow
    ShortProducts = 6, // both significands cut to their top 33 bits, lowest of them set
    NearOne = 7,       // both exponents within 8 of 1's
};

// Significands a byte away from a power of two, above 2^63 or below 2^64: their products and
// quotients put a bit far below the kept ones, which decides a rounding only when the kept bits
// lie exactly halfway, and no branch of the code leads the fuzzer there.
enum SignificandForm {
    AsGiven = 0,
    AboveAndBelow = 1, // a just above 2^63, b just below 2^64
    BothBelow = 2,
    BothAbove = 3,
};

namespace soft_extended_input {

inline std::uint64_t Word(const std::uint8_t* p) {
    std::uint64_t w = 0;
    for (int k = 7; k >= 0; --k) w = (w << 8) | p[k];
    return w;
}

inline ExtendedParts Extended(const std::uint8_t* p) {
    return {static_cast<std::uint16_t>(p[8] | p[9] << 8), Word(p)};
}

inline int Exponent(ExtendedParts p) {
    return p.signExponent & ExtendedExponentMask;
}

inline std::uint64_t JustAbove(std::uint64_t s) {
    return (std::uint64_t{1} << 63) | (s >> 56);
}

inline std::uint64_t JustBelow(std::uint64_t s) {
    return ~(s >> 56);
}

inline void SetExponent(ExtendedParts& p, int exponent) {
    p.signExponent = static_cast<std::uint16_t>((p.signExponent & ExtendedSignBit) |
                                                std::clamp(exponent, 0, 0x7FFE));
}

} // namespace soft_extended_input

inline ExtendedOperands DecodeSoftExtendedCase(const std::uint8_t* p) {
    using namespace soft_extended_input;
    constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
    constexpr int Bias = ExtendedExponentBias;
    const std::uint8_t shape = p[0];
    ExtendedOperands in{Extended(p + 1), Extended(p + 11), 0.0, 0};
    const int rawB = Exponent(in.b);
    switch ((shape >> 2) & 7) {
    case Aligned:
        SetExponent(in.b, Exponent(in.a) - rawB % 72);
        break;
    case Neighbour:
        in.b = {static_cast<std::uint16_t>((in.a.signExponent & ExtendedExponentMask) |
                                           (in.b.signExponent & ExtendedSignBit)),
                in.a.significand ^ (in.b.significand & 0xFF)};
        break;
    case SameMagnitude:
        in.b = {static_cast<std::uint16_t>((in.a.signExponent & ExtendedExponentMask) |
                                           (in.b.signExponent & ExtendedSignBit)),
                in.a.significand};
        break;
    case AtTheBottom:
    case AtTheTop: {
        const int target =
            (shape >> 2 & 7) == AtTheBottom ? rawB % 150 - 140 : 0x7FFE - 3 + rawB % 6;
        const int a = Exponent(in.a);
        SetExponent(in.b, (shape & 0x20) == 0 ? target - a + Bias : a - target + Bias);
        break;
    }
    case ShortProducts:
        in.a.significand = (in.a.significand | IntegerBit | std::uint64_t{1} << 31) &
                           ~((std::uint64_t{1} << 31) - 1);
        in.b.significand = (in.b.significand | IntegerBit | std::uint64_t{1} << 31) &
                           ~((std::uint64_t{1} << 31) - 1);
        break;
    case NearOne:
        SetExponent(in.a, Bias - 8 + Exponent(in.a) % 17);
        SetExponent(in.b, Bias - 8 + rawB % 17);
        break;
    default:
        break;
    }
    switch (shape >> 6) {
    case AboveAndBelow:
        in.a.significand = JustAbove(in.a.significand);
        in.b.significand = JustBelow(in.b.significand);
        break;
    case BothBelow:
        in.a.significand = JustBelow(in.a.significand);
        in.b.significand = JustBelow(in.b.significand);
        break;
    case BothAbove:
        in.a.significand = JustAbove(in.a.significand);
        in.b.significand = JustAbove(in.b.significand);
        break;
    default:
        break;
    }
    if ((shape & 1) != 0 && Exponent(in.a) != 0) in.a.significand |= IntegerBit;
    if ((shape & 2) != 0 && Exponent(in.b) != 0) in.b.significand |= IntegerBit;
    const std::uint64_t x = Word(p + 21);
    in.i = static_cast<std::int64_t>(x);
    std::memcpy(&in.d, &x, sizeof in.d);
    return in;
}

// The cases an input of size bytes holds; case k starts at byte k * SoftExtendedCaseBytes.
inline std::size_t SoftExtendedCaseCount(std::size_t size) {
    return std::min(size / SoftExtendedCaseBytes, MaxSoftExtendedCases);
}
