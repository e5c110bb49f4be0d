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

namespace extended_rounding_detail {

// A number's leading bit and the 64 bits from it, and the 64 bits below those.
struct Window {
    int top; // the leading bit's index; -1 for zero
    std::uint64_t significand, below;
};

template <int Limbs> Window WindowOf(const Fixed<Limbs>& a) {
    const int top = 64 * Limbs - 1 - LeadingZeros(a);
    const int t = top / 64, b = top % 64;
    const auto limbAt = [&a](int i) { return i >= 0 ? a.limb[i] : std::uint64_t{0}; };
    // x >> (b + 1) as (x >> 1) >> b, which is defined for b = 63 too: no branch on b.
    return {top, (limbAt(t) << (63 - b)) | ((limbAt(t - 1) >> 1) >> b),
            (limbAt(t - 1) << (63 - b)) | ((limbAt(t - 2) >> 1) >> b)};
}

// The rounding to 64 significant bits, to nearest, ties to even: the leading bit's index and the
// significand, both after a carry out of the significand.
struct Rounded {
    int top;
    std::uint64_t significand;
    friend bool operator==(const Rounded& p, const Rounded& q) {
        return p.top == q.top && p.significand == q.significand;
    }
};

constexpr std::uint64_t Half = std::uint64_t{1} << 63;

inline Rounded RoundUpIf(const Window& w, bool up) {
    Rounded r{w.top, w.significand + (up ? 1 : 0)};
    if (r.significand == 0) { // up to the next power of two
        r.significand = Half;
        ++r.top;
    }
    return r;
}

template <int Limbs> Rounded RoundToNearestEven(const Fixed<Limbs>& a) {
    const Window w = WindowOf(a);
    // The bits below `below` (those of index below top - 127), for the sticky bit of a tie.
    bool sticky = (w.below << 1) != 0;
    const int lowest = w.top - 127;
    for (int i = 0; i < Limbs && 64 * i < lowest && !sticky; ++i) {
        const int count = lowest - 64 * i;
        sticky = (count >= 64 ? a.limb[i] : a.limb[i] & ((std::uint64_t{1} << count) - 1)) != 0;
    }
    const bool roundBit = (w.below & Half) != 0;
    return RoundUpIf(w, roundBit && (sticky || (w.significand & 1) != 0));
}

} // namespace extended_rounding_detail

// The value's extended rounding, when every value within `error` units of the last limb of the
// approximation rounds the same way; otherwise false and `out` untouched. With `force`, the
// rounding of the approximation itself, always. A result below the normal range, which no
// argument produces, gives false (with `force`, the default NaN).
template <int N>
bool RoundToExtended(const Approximation<N>& x, std::uint64_t error, bool negative, bool force,
                     ExtendedParts& out) {
    using namespace extended_rounding_detail;
    const Fixed<N + 1>& a = x.limbs;
    const Window w = WindowOf(a);
    if (w.top < 64 * N - ApproximationHeadroom) {
        if (force) out = ExtendedDefaultNaN;
        return force;
    }
    // First a test on the 64 bits below the significand alone, which decides all but about one
    // result in 2^50: the error in units of their last bit, 2^(top - 127) units of the limbs,
    // taken at the lowest leading bit allowed for every approximation, which spares a branch on
    // the leading bit's place.
    constexpr int LowestScale = 64 * N - ApproximationHeadroom - 127;
    const std::uint64_t e = LowestScale >= 0 ? 1 : error << -LowestScale;
    Rounded rounded = RoundUpIf(w, w.below > Half + e);
    if (w.below - (Half - e) <= 2 * e) {
        // Within e of the midpoint: whether the ends of the error interval round alike decides,
        // to the full precision of the limbs.
        Fixed<N + 1> delta{};
        delta.limb[0] = error;
        const Rounded low = RoundToNearestEven(Sub(a, delta));
        if (low == RoundToNearestEven(Add(a, delta))) rounded = low;
        else if (force) rounded = RoundToNearestEven(a);
        else return false;
    }

    const int exponent = rounded.top - 64 * N - x.shift + ExtendedExponentBias; // biased
    if (exponent < 1) {
        if (force) out = ExtendedDefaultNaN;
        return force;
    }
    out.signExponent = static_cast<std::uint16_t>(exponent | (negative ? ExtendedSignBit : 0));
    out.significand = rounded.significand;
    return true;
}
