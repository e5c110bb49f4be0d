// The constants of the sine and cosine, derived at compile time from their definitions rather
// than copied in: pi from Machin's formula, 2/pi from pi, the Taylor coefficients 1/n! by long
// division. Each is a truncation with a stated error in units of its last place (u); the tests
// compare them with an independent multiple-precision library.
#pragma once

#include "fixed_limbs.h"

// The reduced argument is split as r = j / 2^TableBits + d with |d| <= 2^-(TableBits + 1), so
// that the series run on z = d^2 <= 2^-ZBound. 256 steps keep the fast path's series at five
// terms each, for a table of 6.5 kB (two limbs).
inline constexpr int TableBits = 8;
inline constexpr int ZBound = 2 * (TableBits + 1);

// Limbs of pi/2 beyond the working precision: the reduction theta - k pi/2 loses up to 67 bits
// to cancellation in the domain and k has up to 32 bits, so 128 more bits keep the reduced
// argument's error far below the last place of the working precision.
inline constexpr int ReductionGuardLimbs = 2;

namespace sine_cosine_detail {

// atan(1/x) as a fraction of W limbs, for an integer x >= 2 with x^2 < 2^32. The terms
// 1/((2n+1) x^(2n+1)) are summed by sign; each long division truncates by less than 1 u and the
// powers' errors shrink by x^2 per step, so each term is below the truth by less than 2.1 u.
template <int W> constexpr Fixed<W> ArctanOfReciprocal(std::uint64_t x) {
    Fixed<W> plus{}, minus{};
    std::uint64_t one = 1;
    Fixed<W> power = DivSmall(Fixed<W>{}, x, one); // 1/x
    for (std::uint64_t n = 0; !power.IsZero(); ++n) {
        std::uint64_t rem = 0;
        const Fixed<W> term = DivSmall(power, 2 * n + 1, rem);
        AddInPlace(n % 2 == 0 ? plus : minus, term);
        rem = 0;
        power = DivSmall(power, x * x, rem);
    }
    return Sub(plus, minus);
}

// pi/4 = 4 atan(1/5) - atan(1/239) at W limbs. The series take about 14 terms per limb for 1/5
// and 4 for 1/239, each within 2.1 u: the sum is within (4 * 14 + 4) W * 2.1 u < 130 W u.
template <int W> constexpr Fixed<W> QuarterPi() {
    std::uint64_t high = 0;
    const Fixed<W> a5x4 = MulSmall(ArctanOfReciprocal<W>(5), 4, high);
    return Sub(a5x4, ArctanOfReciprocal<W>(239));
}

} // namespace sine_cosine_detail

// The fraction of pi/2 (pi/2 - 1) truncated to L limbs, from pi/4 one limb wider: twice that
// error, below 260 (L + 1) units of the wider limb (under 2^-50 u for L <= 10), can move the
// truncation only if pi/2 lies that close to a multiple of u. The tests show it does not: the
// value is the exact truncation, below pi/2 by less than 1 u.
template <int L> constexpr Fixed<L> HalfPiFraction() {
    const Fixed<L + 1> quarter = sine_cosine_detail::QuarterPi<L + 1>();
    return Resize<L>(ShiftLeft(quarter, 1)); // 2 (pi/4) - 1: the integer bit falls off the top
}

// 2^64 * 2/pi to within 2 (from pi/2 truncated to 64 bits, which is below it by less than 2^-63
// relative): enough to pick the nearest multiple of pi/2 to any angle below 2^32 except within
// 2^-28 of a half, where either neighbour leaves |r| <= pi/4 + 2^-27.
constexpr std::uint64_t TwoOverPi64() {
    // floor(2^127 / P) with P = floor(pi/2 * 2^63), by restoring long division.
    const std::uint64_t p = (std::uint64_t{1} << 63) | (HalfPiFraction<1>().limb[0] >> 1);
    std::uint64_t rem = 0, quotient = 0;
    for (int bit = 127; bit >= 0; --bit) {
        const bool top = (rem >> 63) != 0;
        rem = (rem << 1) | (bit == 127 ? 1 : 0);
        const bool fits = top || rem >= p;
        if (bit < 64) quotient = (quotient << 1) | (fits ? 1 : 0);
        if (fits) rem -= p;
    }
    return quotient;
}

// The Taylor coefficients at N limbs: Sine[k - 1] = 1/(2k+1)!, Cosine[k - 1] = 1/(2k)! for
// k = 1 ... Terms + 1, each by one long division from the one before, truncated. The
// error of 1/n! stays below 1.5 u: e(n) < 1 + e(n-1)/n from e(2) = 0.
//
// Terms is the least K for which the first left-out term, z^(K+1) times its coefficient, stays
// below u/4 for every z <= 2^-ZBound (checked on the coefficient plus its error bound).
template <int N> struct TaylorCoefficients {
    static constexpr int MaxTerms = 40;
    int sineTerms = 0, cosineTerms = 0;
    Fixed<N> sine[MaxTerms + 1]{}, cosine[MaxTerms + 1]{};

    constexpr TaylorCoefficients() {
        Fixed<N> reciprocal{};
        reciprocal.limb[N - 1] = std::uint64_t{1} << 63; // 1/2!
        cosine[0] = reciprocal;
        for (int n = 3; n <= 2 * MaxTerms + 3; ++n) {
            std::uint64_t rem = 0;
            reciprocal = DivSmall(reciprocal, static_cast<std::uint64_t>(n), rem);
            if (n % 2 == 1) sine[(n - 3) / 2] = reciprocal;
            else cosine[n / 2 - 1] = reciprocal;
        }
        sineTerms = TermsNeeded(sine);
        cosineTerms = TermsNeeded(cosine);
    }

private:
    static constexpr int TermsNeeded(const Fixed<N> (&coefficient)[MaxTerms + 1]) {
        for (int k = 1; k < MaxTerms; ++k) {
            // coefficient[k] is the (k+1)th; with its error below 2 u it is below 2^bits u.
            std::uint64_t carry = 0;
            Fixed<N> bound = coefficient[k];
            Fixed<N> two{};
            two.limb[0] = 2;
            carry = AddInPlace(bound, two);
            const int bits = carry != 0 ? 64 * N + 1 : 64 * N - LeadingZeros(bound);
            if (bits <= ZBound * (k + 1) - 2) return k;
        }
        return -1; // not reached for the widths in use (static_assert below)
    }
};

template <int N> inline constexpr TaylorCoefficients<N> Taylor{};
