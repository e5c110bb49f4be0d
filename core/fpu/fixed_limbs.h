// Unsigned fixed-point numbers of N 64-bit limbs, the arithmetic of the sine and cosine. A Fixed<N>
// is an integer below 2^(64 N); read as a fraction it is that integer times 2^(-64 N), a value in
// [0, 1) whose unit in the last place we call u. Everything here is exact or truncates towards
// zero, by a bound stated at each function, so that the error analysis of the callers can add
// the bounds up. Plain integers only: the same bits on every compiler and processor.
//
// Everything is constexpr, because the constants (pi, the reciprocal factorials) are derived at
// compile time by the same functions that use them at run time.
#pragma once

#include "wide_integer.h"

#include <cstdint>

// The limb loops run a handful of times at a count known at compile time; unrolled they keep the
// limbs in registers, where GCC at -O2 would leave them in memory.
#if defined(__GNUC__) // GCC and clang
#define OVANTRA_UNROLL_LIMBS _Pragma("GCC unroll 16")
#else
#define OVANTRA_UNROLL_LIMBS
#endif

template <int N> struct Fixed {
    static_assert(N >= 1, "a fixed-point number has at least one limb");
    std::uint64_t limb[N]; // limb[0] is the least significant

    constexpr bool IsZero() const {
        std::uint64_t any = 0;
        OVANTRA_UNROLL_LIMBS
        for (int i = 0; i < N; ++i) any |= limb[i];
        return any == 0;
    }
};

// Adds with carry: the sum's low 64 bits, and the carry out in `carry` (0 or 1, also read in).
constexpr std::uint64_t AddCarry(std::uint64_t a, std::uint64_t b, std::uint64_t& carry) {
    const std::uint64_t s = a + b;
    const std::uint64_t c1 = s < a ? 1 : 0;
    const std::uint64_t t = s + carry;
    const std::uint64_t c2 = t < s ? 1 : 0;
    carry = c1 + c2;
    return t;
}

constexpr std::uint64_t SubBorrow(std::uint64_t a, std::uint64_t b, std::uint64_t& borrow) {
    const std::uint64_t d = a - b;
    const std::uint64_t b1 = a < b ? 1 : 0;
    const std::uint64_t t = d - borrow;
    const std::uint64_t b2 = d < borrow ? 1 : 0;
    borrow = b1 + b2;
    return t;
}

// a + b modulo 2^(64 N); the carry out is returned.
template <int N>
constexpr std::uint64_t AddInPlace(Fixed<N>& a, const Fixed<N>& b) {
    if constexpr (N == 2) { // spelled out: the fast path's case, where the loop costs most
        const std::uint64_t low = a.limb[0] + b.limb[0];
        const std::uint64_t lowCarry = low < b.limb[0] ? 1 : 0;
        const std::uint64_t partial = a.limb[1] + b.limb[1];
        const std::uint64_t high = partial + lowCarry;
        a.limb[0] = low;
        a.limb[1] = high;
        // | rather than ||: a short circuit would be a branch on a random bit.
        return static_cast<std::uint64_t>(partial < b.limb[1]) | (high < partial);
    }
    std::uint64_t carry = 0;
    OVANTRA_UNROLL_LIMBS
    for (int i = 0; i < N; ++i) a.limb[i] = AddCarry(a.limb[i], b.limb[i], carry);
    return carry;
}

// a - b modulo 2^(64 N); the borrow out is returned (1 when b > a).
template <int N>
constexpr std::uint64_t SubInPlace(Fixed<N>& a, const Fixed<N>& b) {
    if constexpr (N == 2) {
        const std::uint64_t lowBorrow = a.limb[0] < b.limb[0] ? 1 : 0;
        const std::uint64_t high = a.limb[1] - b.limb[1] - lowBorrow;
        const std::uint64_t borrow = static_cast<std::uint64_t>(a.limb[1] < b.limb[1]) |
                                     (static_cast<std::uint64_t>(a.limb[1] == b.limb[1]) & lowBorrow);
        a.limb[0] -= b.limb[0];
        a.limb[1] = high;
        return borrow;
    }
    std::uint64_t borrow = 0;
    OVANTRA_UNROLL_LIMBS
    for (int i = 0; i < N; ++i) a.limb[i] = SubBorrow(a.limb[i], b.limb[i], borrow);
    return borrow;
}

template <int N> constexpr Fixed<N> Add(Fixed<N> a, const Fixed<N>& b) {
    AddInPlace(a, b);
    return a;
}

template <int N> constexpr Fixed<N> Sub(Fixed<N> a, const Fixed<N>& b) {
    SubInPlace(a, b);
    return a;
}

// -a modulo 2^(64 N) when `negate`, a otherwise; without a branch, since the sign it follows
// is as good as random.
template <int N> constexpr Fixed<N> NegateIf(const Fixed<N>& a, bool negate) {
    std::uint64_t carry = negate;
    const std::uint64_t mask = 0 - carry;
    Fixed<N> r{};
    OVANTRA_UNROLL_LIMBS
    for (int i = 0; i < N; ++i) {
        const std::uint64_t v = (a.limb[i] ^ mask) + carry;
        carry = v < carry ? 1 : 0;
        r.limb[i] = v;
    }
    return r;
}

// a b / 2^(64 N): the product of two fractions, truncated to N limbs, below the exact product by
// less than 3 u. With two limbs the three products that reach the top two limbs are formed and
// truncated each (below 1 u for the low product left out, 1 u for each cross product's low half
// dropped); wider numbers form all N^2 products and truncate once (below 1 u).
template <int N>
constexpr Fixed<N> MulHigh(const Fixed<N>& a, const Fixed<N>& b) {
    if constexpr (N == 2) {
        const Uint128 top = Multiply64(a.limb[1], b.limb[1]);
        const std::uint64_t cross1 = Multiply64(a.limb[0], b.limb[1]).hi;
        const std::uint64_t cross2 = Multiply64(a.limb[1], b.limb[0]).hi;
        std::uint64_t low = top.lo + cross1;
        std::uint64_t high = top.hi + (low < cross1 ? 1 : 0);
        low += cross2;
        high += low < cross2 ? 1 : 0;
        return {{low, high}};
    }
    std::uint64_t wide[2 * N] = {};
    for (int i = 0; i < N; ++i) {
        std::uint64_t carry = 0;
        OVANTRA_UNROLL_LIMBS
        for (int j = 0; j < N; ++j) {
            const Uint128 p = Multiply64(a.limb[i], b.limb[j]);
            std::uint64_t c = 0;
            const std::uint64_t low = AddCarry(wide[i + j], p.lo, c);
            std::uint64_t c2 = 0;
            wide[i + j] = AddCarry(low, carry, c2);
            carry = p.hi + c + c2; // p.hi <= 2^64 - 2, so no overflow
        }
        wide[i + N] = carry;
    }
    Fixed<N> r{};
    OVANTRA_UNROLL_LIMBS
    for (int i = 0; i < N; ++i) r.limb[i] = wide[N + i];
    return r;
}

// floor(a / 2^shift) for any shift >= 0.
template <int N>
constexpr Fixed<N> ShiftRight(const Fixed<N>& a, int shift) {
    Fixed<N> r{};
    const int words = shift / 64, bits = shift % 64;
    for (int i = 0; i + words < N; ++i) {
        std::uint64_t v = a.limb[i + words] >> bits;
        if (bits != 0 && i + words + 1 < N) v |= a.limb[i + words + 1] << (64 - bits);
        r.limb[i] = v;
    }
    return r;
}

// a 2^shift modulo 2^(64 N), for any shift >= 0.
template <int N>
constexpr Fixed<N> ShiftLeft(const Fixed<N>& a, int shift) {
    Fixed<N> r{};
    const int words = shift / 64, bits = shift % 64;
    for (int i = N - 1; i - words >= 0; --i) {
        std::uint64_t v = a.limb[i - words] << bits;
        if (bits != 0 && i - words - 1 >= 0) v |= a.limb[i - words - 1] >> (64 - bits);
        r.limb[i] = v;
    }
    return r;
}

// The number of leading zero bits of the 64 N-bit integer (64 N for zero).
template <int N> constexpr int LeadingZeros(const Fixed<N>& a) {
    OVANTRA_UNROLL_LIMBS
    for (int i = N - 1; i >= 0; --i)
        if (a.limb[i] != 0) return 64 * (N - 1 - i) + CountLeadingZeros64(a.limb[i]);
    return 64 * N;
}

// a m, with the limb that carries out returned in `high`.
template <int N>
constexpr Fixed<N> MulSmall(const Fixed<N>& a, std::uint64_t m, std::uint64_t& high) {
    Fixed<N> r{};
    std::uint64_t carry = 0;
    OVANTRA_UNROLL_LIMBS
    for (int i = 0; i < N; ++i) {
        const Uint128 p = Multiply64(a.limb[i], m);
        std::uint64_t c = 0;
        r.limb[i] = AddCarry(p.lo, carry, c);
        carry = p.hi + c;
    }
    high = carry;
    return r;
}

// floor((high 2^(64 N) + a) / d) for 0 < d < 2^32 and high < d: long division in 32-bit steps,
// so that no 128-bit type is needed. The remainder is returned in `high`.
template <int N>
constexpr Fixed<N> DivSmall(const Fixed<N>& a, std::uint64_t d, std::uint64_t& high) {
    Fixed<N> q{};
    std::uint64_t rem = high;
    for (int i = N - 1; i >= 0; --i) {
        const std::uint64_t upper = (rem << 32) | (a.limb[i] >> 32);
        const std::uint64_t qUpper = upper / d;
        rem = upper % d;
        const std::uint64_t lower = (rem << 32) | (a.limb[i] & 0xFFFFFFFFu);
        const std::uint64_t qLower = lower / d;
        rem = lower % d;
        q.limb[i] = (qUpper << 32) | qLower;
    }
    high = rem;
    return q;
}

// The top M limbs of an N-limb number (truncation), or the N limbs widened with zeros below.
template <int M, int N> constexpr Fixed<M> Resize(const Fixed<N>& a) {
    Fixed<M> r{};
    OVANTRA_UNROLL_LIMBS
    for (int i = 0; i < M; ++i) {
        const int from = i + N - M;
        r.limb[i] = from >= 0 && from < N ? a.limb[from] : 0;
    }
    return r;
}
