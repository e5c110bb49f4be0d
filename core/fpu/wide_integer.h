// The 128-bit integer steps that exact extended arithmetic and the fixed-point sine and cosine
// are built from: the full product of two 64-bit significands and the quotient of a 128-bit numerator by a 64-bit divisor. A
// compiler with a 128-bit integer type does them natively; any other C++17 compiler gets the
// portable versions, which are always compiled so that the tests can hold them against the
// native ones.
#pragma once

#include <cstdint>

#if defined(__SIZEOF_INT128__)
#define OVANTRA_HAVE_INT128 1
#else
#define OVANTRA_HAVE_INT128 0
#endif

struct Uint128 {
    std::uint64_t hi;
    std::uint64_t lo;
};

struct QuotientRemainder {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// Leading zero bits of a non-zero x.
constexpr int PortableCountLeadingZeros64(std::uint64_t x) {
    int n = 0;
    for (int step = 32; step > 0; step /= 2) {
        if ((x >> (64 - step)) == 0) {
            n += step;
            x <<= step;
        }
    }
    return n;
}

constexpr int CountLeadingZeros64(std::uint64_t x) {
#if defined(__GNUC__)
    return __builtin_clzll(x);
#else
    return PortableCountLeadingZeros64(x);
#endif
}

// Schoolbook product in 32-bit halves; no partial sum can carry out of 64 bits.
constexpr Uint128 PortableMultiply64(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t Low32 = 0xFFFFFFFFu;
    const std::uint64_t a0 = a & Low32, a1 = a >> 32;
    const std::uint64_t b0 = b & Low32, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & Low32) + (p10 & Low32);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & Low32)};
}

// Long division in two 32-bit digits with a normalised divisor, each digit estimated from the
// divisor's top half and corrected at most twice. Needs n.hi < d, so that the quotient fits.
inline QuotientRemainder PortableDivide128By64(Uint128 n, std::uint64_t d) {
    constexpr std::uint64_t Base = std::uint64_t{1} << 32;
    const int shift = CountLeadingZeros64(d);
    d <<= shift;
    const std::uint64_t hi = shift == 0 ? n.hi : (n.hi << shift) | (n.lo >> (64 - shift));
    const std::uint64_t lo = n.lo << shift;
    const std::uint64_t dHi = d >> 32, dLo = d & (Base - 1);

    // One digit of (top : next) / d, where top < d and next < 2^32; top becomes the remainder.
    const auto digit = [&](std::uint64_t& top, std::uint64_t next) {
        std::uint64_t q = top / dHi;
        std::uint64_t r = top - q * dHi;
        while (q >= Base || q * dLo > ((r << 32) | next)) {
            --q;
            r += dHi;
            if (r >= Base) break;
        }
        // The true remainder is below d, so the wrap-around of the 64-bit words cancels.
        top = ((top << 32) | next) - q * d;
        return q;
    };
    std::uint64_t top = hi;
    const std::uint64_t q1 = digit(top, lo >> 32);
    const std::uint64_t q0 = digit(top, lo & (Base - 1));
    return {(q1 << 32) | q0, top >> shift};
}

#if OVANTRA_HAVE_INT128
__extension__ typedef unsigned __int128 NativeUint128;
#endif

constexpr Uint128 Multiply64(std::uint64_t a, std::uint64_t b) {
#if OVANTRA_HAVE_INT128
    const NativeUint128 p = static_cast<NativeUint128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return PortableMultiply64(a, b);
#endif
}

inline QuotientRemainder Divide128By64(Uint128 n, std::uint64_t d) {
#if OVANTRA_HAVE_INT128
    const NativeUint128 numerator = (static_cast<NativeUint128>(n.hi) << 64) | n.lo;
    const auto q = static_cast<std::uint64_t>(numerator / d);
    return {q, n.lo - q * d};
#else
    return PortableDivide128By64(n, d);
#endif
}
