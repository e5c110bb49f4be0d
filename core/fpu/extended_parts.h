// An extended-precision value taken apart as the x87 unit stores it in memory: the sign and the
// biased exponent in 16 bits, and the 64-bit significand with its explicit integer bit. Both the
// x87 long double and the software arithmetic have exactly these bits, so this is the form in
// which code that must not depend on either (the sine and cosine) takes and gives its values.
#pragma once

#include <cstdint>

struct ExtendedParts {
    std::uint16_t signExponent; // bit 15: sign; bits 14..0: exponent, biased by 16383
    std::uint64_t significand;  // bit 63: the integer bit, set for every normal number

    friend bool operator==(const ExtendedParts& p, const ExtendedParts& q) {
        return p.signExponent == q.signExponent && p.significand == q.significand;
    }
    friend bool operator!=(const ExtendedParts& p, const ExtendedParts& q) { return !(p == q); }
};

inline constexpr std::uint16_t ExtendedSignBit = 0x8000;
inline constexpr std::uint16_t ExtendedExponentMask = 0x7FFF;
inline constexpr int ExtendedExponentBias = 16383;
