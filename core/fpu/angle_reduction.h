// The reduction of an angle by the nearest multiple of pi/2: theta = k pi/2 + r, |r| <= pi/4
// (+ 2^-27), with |r| to the relative precision of N limbs however close theta lies to k pi/2.
//
// In the domain |theta| < 2^32 no extended value comes closer to a non-zero multiple of pi/2 than
// 2^-66.25 (continued fractions of pi/2 scaled to each binade; the nearest to pi/2 itself is
// 0xC90FDAA22168C235 * 2^-63, 2^-65.11 above it, and the same significand * 2^-62 is 2^-64.11
// above pi). pi/2 is carried to 64 (N + 2) bits, so with k < 2^32 the reduction's error stays
// below 2^-29 of the last place of r even there.
#pragma once

#include "fixed_limbs.h"
#include "sine_cosine_constants.h"

#include <cstdint>

// A finite, normal, non-zero angle in the domain: |theta| = significand * 2^(exponent - 63),
// the significand's top bit set, exponent <= 31.
struct DecodedAngle {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

// The largest exponent of the domain |theta| < 2^32.
inline constexpr int SinCosMaxExponent = 31;

template <int N> struct ReducedAngle {
    std::uint64_t k;  // theta = k pi/2 + r (theta taken positive)
    bool negative;    // r < 0
    // |r| < 2^-(TableBits + 1): |r| = magnitude * 2^(-64 N - shift) with magnitude's top bit
    // set, its error below 2 units of magnitude's last place. Otherwise |r| = magnitude as a
    // fraction, its error below 1.01 u.
    bool small;
    int shift;
    Fixed<N> magnitude;
    // False where the error could not be kept within those bounds; never for an angle of the
    // domain, by the distance above.
    bool usable;
};

template <int N> ReducedAngle<N> ReduceAngle(const DecodedAngle& a) {
    constexpr int L = N + ReductionGuardLimbs;
    ReducedAngle<N> r{};
    r.usable = true;
    const std::uint64_t m = a.significand;

    if (a.exponent <= -2) { // theta < 1/2 < pi/4: r = theta, exactly
        if (a.exponent <= -TableBits - 2) { // theta < 2^-(TableBits + 1)
            r.small = true;
            r.shift = -(a.exponent + 1);
            r.magnitude.limb[N - 1] = m;
        } else {
            const int rightShift = -(a.exponent + 1); // 1 ... TableBits
            r.magnitude.limb[N - 1] = m >> rightShift;
            r.magnitude.limb[N - 2] = m << (64 - rightShift);
        }
        return r;
    }

    // k = round(theta * 2/pi) from the 128-bit product m * (2^64 * 2/pi) = 2 theta/pi * 2^(127 - e)
    static constexpr std::uint64_t TwoOverPi = TwoOverPi64(); // folded: computed at compile time
    const Uint128 estimate = Multiply64(m, TwoOverPi);
    const std::uint64_t twiceK = estimate.hi >> (62 - a.exponent);
    r.k = (twiceK + 1) >> 1;

    // theta as an integer limb and L fraction limbs; its bits end at 2^-64 at the finest.
    const std::uint64_t thetaInteger = (m >> 1) >> (62 - a.exponent); // 0 for exponent -1
    Fixed<L> fraction{};
    fraction.limb[L - 1] = m << (a.exponent + 1);

    // k pi/2 = k + k (pi/2 - 1)
    static constexpr Fixed<L> HalfPi = HalfPiFraction<L>();
    std::uint64_t carry = 0;
    const Fixed<L> kFraction = MulSmall(HalfPi, r.k, carry);
    const std::uint64_t kInteger = r.k + carry;

    // r = theta - k pi/2 = D + fraction with D = 0 or -1 (|r| < 1), as a sign and a magnitude.
    const std::uint64_t borrow = SubInPlace(fraction, kFraction);
    const std::uint64_t integer = thetaInteger - kInteger - borrow; // D modulo 2^64
    r.negative = integer != 0;
    if ((integer + 1 > 1) | (r.negative & fraction.IsZero())) { // D is neither 0 nor -1, or |r| = 1
        r.usable = false;
        return r;
    }
    fraction = NegateIf(fraction, r.negative); // 1 - fraction when D = -1

    if (fraction.limb[L - 1] >> (64 - TableBits - 1) != 0) {
        r.magnitude = Resize<N>(fraction); // truncated: below 1 u, plus k (pi/2's error < 1 u_L)
        return r;
    }
    // Small: normalise. The error is 1 unit of the truncated mantissa plus k units of the last
    // limb of pi/2 (its truncation), 2k 2^(shift - 64 ReductionGuardLimbs) units of the
    // mantissa; kept within 1 by the check (a margin of 60 bits in the domain).
    const int zeros = LeadingZeros(fraction);
    const int kBits = 64 - (r.k == 0 ? 64 : CountLeadingZeros64(r.k));
    if (zeros == 64 * L || kBits + 1 + zeros > 64 * ReductionGuardLimbs) {
        r.usable = false;
        return r;
    }
    r.small = true;
    r.shift = zeros;
    r.magnitude = Resize<N>(ShiftLeft(fraction, zeros));
    return r;
}
