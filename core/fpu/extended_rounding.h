// Rounding of an approximation with a known error bound to the extended format (64-bit
// significand, to nearest, ties to even), when the bound allows only one answer.
#pragma once

#include "extended_parts.h"
#include "fixed_limbs.h"

#include <cstdint>

// The x87's "indefinite": the quiet NaN it gives for an invalid operation.
inline constexpr ExtendedParts ExtendedDefaultNaN{0xFFFF, 0xC000000000000000u};

// How far below the top of its fraction limbs an approximation's leading bit may lie.
inline constexpr int ApproximationHeadroom = 10;

// An approximation of a positive value: limbs * 2^(-64 N - shift), with the integer limb on top
// so that 1 itself fits. Its leading bit lies at least at bit 64 N - ApproximationHeadroom.
template <int N> struct Approximation {
    Fixed<N + 1> limbs;
    int shift;
};

// The value's extended rounding, when every value within `error` units of the last limb of the
// approximation rounds the same way; otherwise false and `out` untouched. With `force`, the
// rounding of the approximation itself, always. A result below the normal range, which no
// argument produces, gives false (with `force`, the default NaN).
template <int N>
bool RoundToExtended(const Approximation<N>& x, std::uint64_t error, bool negative, bool force,
                     ExtendedParts& out) {
    constexpr int Limbs = N + 1;
    const Fixed<Limbs>& a = x.limbs;
    const int zeros = LeadingZeros(a);
    const int top = 64 * Limbs - 1 - zeros; // the leading bit's index
    if (top < 64 * N - ApproximationHeadroom) {
        if (force) out = ExtendedDefaultNaN;
        return force;
    }
    // The significand (bits top-63 ... top) and the 64 bits below it.
    const int t = top / 64, b = top % 64;
    const auto limbAt = [&a](int i) { return i >= 0 ? a.limb[i] : std::uint64_t{0}; };
    // x >> (b + 1) as (x >> 1) >> b, which is defined for b = 63 too: no branch on b.
    std::uint64_t significand = (limbAt(t) << (63 - b)) | ((limbAt(t - 1) >> 1) >> b);
    const std::uint64_t below = (limbAt(t - 1) << (63 - b)) | ((limbAt(t - 2) >> 1) >> b);

    // The error in units of the last bit of `below`, 2^(top - 127) units of the limbs: taken at
    // the lowest leading bit allowed for every approximation, which costs nothing measurable in
    // decisions and spares a branch on the leading bit's place.
    constexpr int LowestScale = 64 * N - ApproximationHeadroom - 127;
    const std::uint64_t e = LowestScale >= 0 ? 1 : error << -LowestScale;
    constexpr std::uint64_t Half = std::uint64_t{1} << 63;
    bool up = below > Half + e;
    if (below - (Half - e) <= 2 * e) { // within e of the midpoint: too close to tell
        if (!force) return false;
        // Ties to even need the bits below `below`.
        bool sticky = false;
        const int lowest = top - 127; // the index of below's last bit
        for (int i = 0; i < Limbs && !sticky; ++i) {
            const std::uint64_t limb = a.limb[i];
            const int first = 64 * i;
            if (first >= lowest) break;
            const int count = lowest - first;
            sticky = (count >= 64 ? limb : limb & ((std::uint64_t{1} << count) - 1)) != 0;
        }
        up = below > Half || (below == Half && (sticky || (significand & 1) != 0));
    }

    int exponent = top - 64 * N - x.shift + 16383; // biased, of the leading bit
    significand += up ? 1 : 0;
    if (significand == 0) { // rounded up to the next power of two
        significand = Half;
        ++exponent;
    }
    if (exponent < 1) {
        if (force) out = ExtendedDefaultNaN;
        return force;
    }
    out.signExponent = static_cast<std::uint16_t>(exponent | (negative ? ExtendedSignBit : 0));
    out.significand = significand;
    return true;
}
