// One attempt at sin theta and cos theta with N-limb fixed-point arithmetic: reduce, evaluate,
// and round where the error bound allows. The fast path is N = 2; the exact path repeats the
// same steps with N = 4 and then N = 8.
//
// Evaluation. With r = j/64 + d (|d| <= 1/128) and z = d^2 <= 2^-14,
//     sin d = |d| (1 - U) sign d,  U = z/3! - z^2/5! + ...,
//     cos d = 1 - V,               V = z/2! - z^2/4! + ...,
//     sin r = s_j (1 - V) + c_j sin d,   cos r = c_j (1 - V) - s_j sin d,
// where s_j, c_j are the table's sin(j/64), cos(j/64). For j = 0 the series run on r itself,
// kept as a mantissa and an exponent so that sin r = r (1 - U) has the relative precision of the
// mantissa however small r is. U and V are Horner sums in which every intermediate is positive:
// t_i = a_i - z t_(i+1) with a_i > z a_(i+1). Nothing is subtracted but what is smaller.
//
// Error bound, in units u of the last limb (for sin r with j = 0: of the mantissa). The inputs
// of the series: z truncated (below 1 u), the coefficients (below 1.5 u each, truncated), and
// the first left-out term (below u/4 by the choice of the number of terms). Each Horner step
// truncates its product (below 1 u) and scales the error it inherits by z <= 2^-14, so the
// innermost errors fade: the bracket t_1 is within 2.5 u + (1 u) * t_2 + tiny, below 2.55 u, and
//     |U~ - U| < 1 + 1/6 + 2.55 * 2^-14 + 1/4 < 1.42 u,  |V~ - V| < 1 + 1/2 + ... + 1/4 < 1.76 u.
// j = 0: sin r = M - floor(M U~) is within 1 + 1.42 < 2.42 units of M (1 - U), and r's own
// error, below 2 units of M, adds at most as much to the sine; 4.42 in all. cos r = 1 - V~ is
// within 1.76 u, r's error adding less than 2^-13 u.
// j >= 1: the table's entries are within 0.51 u. sin |d| = |d| - floor(|d| U~) is within
// 1 + 1.42/128 < 1.02 u; s_j V~ within 0.51 * 2^-14 + 0.71 * 1.76 < 1.26 u (s_j <= 0.704), c_j
// sin|d| within 0.51/128 + 1.02 < 1.03 u, two truncations: sin r within 0.51 + 1.26 + 1.03 + 2
// < 4.8 u; cos r likewise within 0.51 + 1.77 + 0.73 + 2 < 5.01 u; r's error (below 1.01 u, and
// both functions have slope at most 1) brings these to 5.81 and 6.02 u.
// Every result is thus within 6.1 units of its last place; the rounding test allows 8.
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

inline constexpr std::uint64_t SinCosErrorBound = 8; // units of the last place; see above

namespace sine_cosine_detail {

// sum_{k=1..Terms} (-1)^(k+1) c[k-1] z^k, by Horner's rule on positive brackets.
template <int N, int Terms>
Fixed<N> Series(const Fixed<N>& z, const Fixed<N> (&c)[TaylorCoefficients<N>::MaxTerms + 1]) {
    Fixed<N> t = c[Terms - 1];
    for (int i = Terms - 2; i >= 0; --i) t = Sub(c[i], MulHigh(z, t));
    return MulHigh(z, t);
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
    constexpr const TaylorCoefficients<N>& taylor = Taylor<N>;
    constexpr int SineTerms = taylor.sineTerms, CosineTerms = taylor.cosineTerms;
    static_assert(SineTerms > 0 && CosineTerms > 0, "no term count found for this width");
    SinCosOfReduced<N> out{};
    inTable = true;

    if (r.small) {
        const Fixed<N>& m = r.magnitude;
        const Fixed<N> z = ShiftRight(MulHigh(m, m), 2 * r.shift);
        const Fixed<N> u = Series<N, SineTerms>(z, taylor.sine);
        const Fixed<N> v = Series<N, CosineTerms>(z, taylor.cosine);
        out.sine = {Widen(Sub(m, MulHigh(m, u))), r.shift};
        Fixed<N + 1> one{};
        one.limb[N] = 1;
        out.cosine = {Sub(one, Widen(v)), 0};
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
    const bool dNegative = Less(x, step);
    const Fixed<N> d = dNegative ? Sub(step, x) : Sub(x, step);
    const Fixed<N> z = MulHigh(d, d);
    const Fixed<N> u = Series<N, SineTerms>(z, taylor.sine);
    const Fixed<N> v = Series<N, CosineTerms>(z, taylor.cosine);
    const Fixed<N> sinD = Sub(d, MulHigh(d, u));

    const SinCosTable<N>& table = SinCosTableAt<N>();
    const Fixed<N>& s = table.sine[j];
    const Fixed<N>& c = table.cosine[j];
    Fixed<N> sine = Sub(s, MulHigh(s, v));
    Fixed<N> cosine = Sub(c, MulHigh(c, v));
    const Fixed<N> cSinD = MulHigh(c, sinD), sSinD = MulHigh(s, sinD);
    if (dNegative) {
        SubInPlace(sine, cSinD);
        AddInPlace(cosine, sSinD);
    } else {
        AddInPlace(sine, cSinD);
        SubInPlace(cosine, sSinD);
    }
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
    const Approximation<N>& forSine = swap ? f.cosine : f.sine;
    const Approximation<N>& forCosine = swap ? f.sine : f.cosine;
    //            quadrant 0      1        2          3
    // sin theta:  sin r       cos r    -sin r     -cos r
    // cos theta:  cos r      -sin r    -cos r      sin r
    const bool sineNegative = ((quadrant >= 2) != (!swap && r.negative)) != a.negative;
    const bool cosineNegative = (quadrant == 1 || quadrant == 2) != (swap && r.negative);

    SineCosine result{};
    if (!RoundToExtended(forSine, SinCosErrorBound, sineNegative, force, result.sine) ||
        !RoundToExtended(forCosine, SinCosErrorBound, cosineNegative, force, result.cosine))
        return false;
    out = result;
    return true;
}
