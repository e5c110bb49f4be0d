#include "sine_cosine_table.h"

namespace {

// The Taylor series at x = j / 2^TableBits, one limb wider than the table. x^2 = j^2 / 4^TableBits
// is exact, so each term comes from the one two before by a multiplication by j^2 and a long
// division by 4^TableBits (n+1)(n+2) (below 2^32 for the 110 or so terms of the widest table):
// every step truncates by less than 1 unit of the wider limb and shrinks the inherited error, so
// each term is within 1.1 units. Up to 60 terms at the widest make the sums
// good to 70 units of the wider limb, below 2^-57 u after rounding to N limbs.
template <int W> struct SeriesAtStep {
    Fixed<W> sine;   // sin x
    Fixed<W> cosine; // cos x, for j >= 1
};

template <int W> Fixed<W> NextTerm(const Fixed<W>& term, std::uint64_t j, std::uint64_t n) {
    std::uint64_t high = 0;
    const Fixed<W> scaled = MulSmall(term, j * j, high);
    return DivSmall(scaled, (std::uint64_t{1} << (2 * TableBits)) * (n + 1) * (n + 2), high);
}

// Alternating sums from the first term x^first / first!, by sign, for the sum's magnitude.
template <int W> Fixed<W> AlternatingSum(Fixed<W> term, std::uint64_t j, std::uint64_t first) {
    Fixed<W> plus{}, minus{};
    for (std::uint64_t n = first; !term.IsZero(); n += 2) {
        AddInPlace(((n - first) / 2) % 2 == 0 ? plus : minus, term);
        term = NextTerm(term, j, n);
    }
    return Sub(plus, minus);
}

template <int W> SeriesAtStep<W> SeriesAt(std::uint64_t j) {
    Fixed<W> x{};
    x.limb[W - 1] = j << (64 - TableBits);
    Fixed<W> halfSquare{};
    halfSquare.limb[W - 1] = (j * j) << (64 - 2 * TableBits - 1); // x^2 / 2
    // cos x = 1 - (x^2/2 - x^4/24 + ...); the bracket is positive for 0 < x < 1.
    return {AlternatingSum(x, j, 1), Sub(Fixed<W>{}, AlternatingSum(halfSquare, j, 2))};
}

// The top N limbs, rounded to nearest (the values are below cos(2^-TableBits), so no carry out).
template <int N> Fixed<N> RoundedTop(const Fixed<N + 1>& v) {
    Fixed<N + 1> half{};
    half.limb[0] = std::uint64_t{1} << 63;
    return Resize<N>(Add(v, half));
}

} // namespace

template <int N> SinCosTable<N> BuildSinCosTable() {
    SinCosTable<N> table{};
    table.cosine[0].limb[N - 1] = ~std::uint64_t{0}; // unused; 1 does not fit a fraction
    for (int j = 1; j < SinCosTableSize; ++j) {
        const SeriesAtStep<N + 1> s = SeriesAt<N + 1>(static_cast<std::uint64_t>(j));
        table.sine[j] = RoundedTop<N>(s.sine);
        table.cosine[j] = RoundedTop<N>(s.cosine);
    }
    return table;
}

template SinCosTable<2> BuildSinCosTable<2>();
template SinCosTable<4> BuildSinCosTable<4>();
template SinCosTable<8> BuildSinCosTable<8>();
