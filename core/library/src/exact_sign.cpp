// The sign of ax^2 ay^2 - ay^2 (n - f)^2 - ax^2 (m - g)^2, expanded into seven products of at
// most four factors, each factor a double or an integer, summed exactly in binary fixed point.
// Doubles' exponents span 2^-1074 ... 2^1023, so no floating format holds the products of four
// (a subnormal offset squared times a subnormal semi-axis squared reaches 2^-4296); the
// accumulator's lowest bit is 2^-4400 and its top well above the largest sum (2^110: semi-axes
// below 2^21, offsets below 2^34).
#include "exact_sign.h"

#include "fpu/wide_integer.h"

#include <array>
#include <cstring>
#include <initializer_list>

namespace ovantra::detail {

namespace {

constexpr int LowestBit = -4400;
constexpr int Limbs = 72; // 4608 bits: from 2^-4400 to 2^208

// A finite double or an integer as magnitude * 2^exponent.
struct Factor {
    std::uint64_t magnitude;
    int exponent;
    bool negative;
};

Factor OfDouble(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const bool negative = (bits >> 63) != 0;
    if (biased == 0) return {fraction, -1074, negative};
    return {fraction | (std::uint64_t{1} << 52), biased - 1075, negative};
}

Factor OfInteger(std::int64_t v) {
    const bool negative = v < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return {magnitude, 0, negative};
}

class FixedSum {
public:
    // Adds the product of the factors (at most four of them), times 2^shift.
    void Add(std::initializer_list<Factor> factors, int shift = 0) {
        std::array<std::uint64_t, 5> product{1, 0, 0, 0, 0};
        int exponent = shift;
        bool negative = false;
        for (const Factor& f : factors) {
            std::uint64_t carry = 0;
            for (std::uint64_t& limb : product) {
                const Uint128 p = Multiply64(limb, f.magnitude);
                const std::uint64_t lo = p.lo + carry;
                carry = p.hi + (lo < carry ? 1 : 0);
                limb = lo;
            }
            exponent += f.exponent;
            negative = negative != f.negative;
        }
        const int offset = exponent - LowestBit; // >= 0 for the factors this file is given
        const int limb = offset / 64, bit = offset % 64;
        std::array<std::uint64_t, 6> shifted{};
        for (int i = 0; i < 5; ++i) {
            shifted[i] |= bit == 0 ? product[i] : product[i] << bit;
            if (bit != 0) shifted[i + 1] |= product[i] >> (64 - bit);
        }
        if (negative)
            Subtract(shifted, limb);
        else
            AddAt(shifted, limb);
    }

    bool Negative() const { return (limbs_[Limbs - 1] >> 63) != 0; }

private:
    void AddAt(const std::array<std::uint64_t, 6>& v, int at) {
        std::uint64_t carry = 0;
        for (int i = at; i < Limbs; ++i) {
            const std::uint64_t x = i - at < 6 ? v[i - at] : 0;
            const std::uint64_t s = limbs_[i] + x;
            const std::uint64_t c1 = s < x ? 1 : 0;
            limbs_[i] = s + carry;
            carry = c1 + (limbs_[i] < carry ? 1 : 0);
            if (i - at >= 6 && carry == 0) break;
        }
    }
    void Subtract(const std::array<std::uint64_t, 6>& v, int at) {
        std::uint64_t borrow = 0;
        for (int i = at; i < Limbs; ++i) {
            const std::uint64_t x = i - at < 6 ? v[i - at] : 0;
            const std::uint64_t d = limbs_[i] - x;
            const std::uint64_t b1 = limbs_[i] < x ? 1 : 0;
            limbs_[i] = d - borrow;
            borrow = b1 + (d < borrow ? 1 : 0);
            if (i - at >= 6 && borrow == 0) break;
        }
    }

    std::array<std::uint64_t, Limbs> limbs_{};
};

Factor Negated(Factor f) {
    f.negative = !f.negative;
    return f;
}

} // namespace

bool ExactlyInsideAligned(std::int64_t n, double f, std::int64_t m, double g, double ax,
                          double ay) {
    const Factor N = OfInteger(n), M = OfInteger(m), F = OfDouble(f), G = OfDouble(g);
    const Factor A = OfDouble(ax), B = OfDouble(ay);
    // ax^2 ay^2 - ay^2 (n^2 - 2 n f + f^2) - ax^2 (m^2 - 2 m g + g^2) >= 0
    FixedSum sum;
    sum.Add({A, A, B, B});
    sum.Add({Negated(B), B, N, N});
    sum.Add({B, B, N, F}, 1);
    sum.Add({Negated(B), B, F, F});
    sum.Add({Negated(A), A, M, M});
    sum.Add({A, A, M, G}, 1);
    sum.Add({Negated(A), A, G, G});
    return !sum.Negative();
}

} // namespace ovantra::detail
