// One attempt at sin theta and cos theta with N-limb fixed-point arithmetic: reduce, evaluate,
// and round where the error bound allows. The fast path is N = 2; the exact path repeats the
// same steps with N = 4 and then N = 8.
//
// Evaluation. With r = j/256 + d (|d| <= 1/512, TableBits = 8) and z = d^2 <= 2^-18,
//     sin d = |d| (1 - U) sign d,  U = z/3! - z^2/5! + ...,
//     cos d = 1 - V,               V = z/2! - z^2/4! + ...,
//     sin r = s_j (1 - V) + c_j sin d,   cos r = c_j (1 - V) - s_j sin d,
// where s_j, c_j are the table's sin(j/256), cos(j/256). For j = 0 the series run on r itself,
// kept as a mantissa and an exponent so that sin r = r (1 - U) has the relative precision of the
// mantissa however small r is. U and V are Horner sums in which every intermediate is positive:
// t_i = a_i - z t_(i+1) with a_i > z a_(i+1). Nothing is subtracted but what is smaller.
//
// Error bound, in units u of the last limb (for sin r with j = 0: of the mantissa). Every
// product is truncated, below the exact one by less than 3 u (fixed_limbs.h); the coefficients
// lie below theirs by less than 1.5 u; the first left-out term is below u/4 (the number of terms
// is chosen so). z = d^2 is thus within 3 u. A Horner step inherits the error e of its inner
// bracket scaled by z <= 2^-18 and adds at most 1.5 + 3 + 3 t (the coefficient, the truncation,
// z's error times the inner bracket t), so the outermost brackets t_1 are within
// 4.5 + 3/5! + tiny < 4.53 u (sine) and 4.5 + 3/4! + tiny < 4.63 u (cosine), and
//     |U~ - U| < 3 + 3/3! + 4.53 * 2^-18 + 1/4 < 3.76 u,   |V~ - V| < 3 + 3/2! + ... + 1/4 < 4.76 u.
// j = 0: sin r = M - M U~ is within 3 + 3.76 = 6.76 units of M (1 - U), and r's own error, below
// 2 units of M, adds at most as much to the sine: 8.76 in all. cos r = 1 - V~ is within 4.76 u,
// r's error adding less than 2^-17 u.
// j >= 1: the table's entries are within 0.51 u. sin|d| = |d| - |d| U~ is within
// 3 + 3.76/512 < 3.01 u. Before their own truncations (3 u each), s_j V~ is within
// 0.51 * 2^-18 + 0.707 * 4.76 < 3.37 u (s_j <= sin(201/256) < 0.707) and c_j sin|d| within
// 0.51/512 + 3.01 < 3.02 u, so sin r is within 0.51 + 6.37 + 6.02 = 12.9 u; for cos r, c_j V~
// within 4.77 u and s_j sin|d| within 2.13 u: 0.51 + 7.77 + 5.13 = 13.41 u. r's error (below
// 1.01 u, and both functions have slope at most 1) brings these to 13.91 and 14.42 u.
// Every result is thus within 14.5 units of its last place; the rounding test allows 16. Relative
// to the results, which are at least 2^-10 (1/4 for the series on r itself), that is below
// 14.5 * 2^(10 - 64 N): 2^-114 at two limbs, 2^-242 at four, 2^-498 at eight.
//
// Exact results. sin 0 = 0 and cos 0 = 1 are exact and handled before any of this. For any other
// representable theta, a non-zero rational, sin theta and cos theta are transcendental
// (Lindemann-Weierstrass), so neither is ever a rounding boundary: the test can always be passed
// with enough precision, and passing it decides the correctly rounded result.
#pragma once

#include "angle_reduction.h"
#include "extended_rounding.h"
#include "fixed_limbs.h"
#include "sine_cosine.h"
#include "sine_cosine_constants.h"
#include "sine_cosine_table.h"

inline constexpr std::uint64_t SinCosErrorBound = 16; // units of the last place; see above

// The results' leading bits: sin r >= sin(2^-(TableBits + 1)) > 2^-(TableBits + 2) for j >= 1,
// and the others lie above 1/4.
static_assert(ApproximationHeadroom >= TableBits + 2, "the rounding test would refuse results");

namespace sine_cosine_detail {

// U = sum_{k>=1} (-1)^(k+1) z^k / (2k+1)! and V = sum_{k>=1} (-1)^(k+1) z^k / (2k)!, by Horner's
// rule on positive brackets, the two chains interleaved: they are independent, so the processor
// overlaps their multiplications.
template <int N> struct SeriesValues {
    Fixed<N> u, v;
};

template <int N> SeriesValues<N> Series(const Fixed<N>& z) {
    constexpr const TaylorCoefficients<N>& taylor = Taylor<N>;
    constexpr int SineTerms = taylor.sineTerms, CosineTerms = taylor.cosineTerms;
    static_assert(SineTerms > 0 && CosineTerms > 0, "no term count found for this width");
    constexpr int Steps = SineTerms > CosineTerms ? SineTerms : CosineTerms;
    Fixed<N> t = taylor.sine[SineTerms - 1], w = taylor.cosine[CosineTerms - 1];
    OVANTRA_UNROLL_LIMBS
    for (int i = Steps - 2; i >= 0; --i) {
        if (i < SineTerms - 1) t = Sub(taylor.sine[i], MulHigh(z, t));
        if (i < CosineTerms - 1) w = Sub(taylor.cosine[i], MulHigh(z, w));
    }
    return {MulHigh(z, t), MulHigh(z, w)};
}

template <int N> Fixed<N + 1> Widen(const Fixed<N>& a) {
    Fixed<N + 1> w{};
    for (int i = 0; i < N; ++i) w.limb[i] = a.limb[i];
    return w;
}

template <int N> struct SinCosOfReduced {
    Approximation<N> sine, cosine; // of |r|
};

template <int N> SinCosOfReduced<N> EvaluateReduced(const ReducedAngle<N>& r, bool& inTable) {
    SinCosOfReduced<N> out{};
    inTable = true;

    if (r.small) {
        const Fixed<N>& m = r.magnitude;
        const Fixed<N> z = ShiftRight(MulHigh(m, m), 2 * r.shift);
        const SeriesValues<N> series = Series(z);
        out.sine = {Widen(Sub(m, MulHigh(m, series.u))), r.shift};
        Fixed<N + 1> one{};
        one.limb[N] = 1;
        out.cosine = {Sub(one, Widen(series.v)), 0};
        return out;
    }

    const Fixed<N>& x = r.magnitude;
    const std::uint64_t j = (x.limb[N - 1] + (std::uint64_t{1} << (63 - TableBits))) >>
                            (64 - TableBits);
    if (j >= static_cast<std::uint64_t>(SinCosTableSize)) {
        inTable = false;
        return out;
    }
    Fixed<N> step{};
    step.limb[N - 1] = j << (64 - TableBits);
    Fixed<N> d = x;
    const bool dNegative = SubInPlace(d, step) != 0;
    d = NegateIf(d, dNegative);
    const Fixed<N> z = MulHigh(d, d);
    const SeriesValues<N> series = Series(z);
    const Fixed<N>& v = series.v;
    const Fixed<N> sinD = Sub(d, MulHigh(d, series.u));

    const SinCosTable<N>& table = SinCosTableAt<N>();
    const Fixed<N>& s = table.sine[j];
    const Fixed<N>& c = table.cosine[j];
    Fixed<N> sine = Sub(s, MulHigh(s, v));
    Fixed<N> cosine = Sub(c, MulHigh(c, v));
    // Modulo 2^(64 N), adding the negation subtracts; neither result can go below zero.
    AddInPlace(sine, NegateIf(MulHigh(c, sinD), dNegative));
    AddInPlace(cosine, NegateIf(MulHigh(s, sinD), !dNegative));
    out.sine = {Widen(sine), 0};
    out.cosine = {Widen(cosine), 0};
    return out;
}

} // namespace sine_cosine_detail

// sin theta and cos theta for an angle of the domain, rounded if the error bound decides both
// (or always, with `force`); false otherwise.
template <int N> bool SinCosStage(const DecodedAngle& a, bool force, SineCosine& out) {
    using namespace sine_cosine_detail;
    const ReducedAngle<N> r = ReduceAngle<N>(a);
    bool inTable = false;
    SinCosOfReduced<N> f{};
    if (r.usable) f = EvaluateReduced(r, inTable);
    if (!r.usable || !inTable) { // not for an angle of the domain
        if (force) out = {ExtendedDefaultNaN, ExtendedDefaultNaN};
        return force;
    }

    // theta = k pi/2 + r: the quadrant k mod 4 picks the function and the sign.
    const unsigned quadrant = static_cast<unsigned>(r.k & 3);
    const bool swap = (quadrant & 1) != 0;
    // Picked by index, not by a branch: the quadrant of a random angle is random.
    const Approximation<N>* const functions[2] = {&f.sine, &f.cosine};
    const Approximation<N>& forSine = *functions[swap];
    const Approximation<N>& forCosine = *functions[!swap];
    //            quadrant 0      1        2          3
    // sin theta:  sin r       cos r    -sin r     -cos r
    // cos theta:  cos r      -sin r    -cos r      sin r
    const bool sineNegative = ((quadrant >= 2) != (!swap & r.negative)) != a.negative;
    const bool cosineNegative = ((quadrant == 1) | (quadrant == 2)) != (swap & r.negative);

    SineCosine result{};
    if (!RoundToExtended(forSine, SinCosErrorBound, sineNegative, force, result.sine) ||
        !RoundToExtended(forCosine, SinCosErrorBound, cosineNegative, force, result.cosine))
        return false;
    out = result;
    return true;
}
