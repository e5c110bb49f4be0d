// sin(j / 2^TableBits) and cos(j / 2^TableBits) for the j that the reduced arguments round to,
// at N limbs, each the correctly rounded N-limb fraction but for an error below 2^-56 u (so
// within 0.51 u in all).
#pragma once

#include "fixed_limbs.h"
#include "sine_cosine_constants.h"

// The largest j: the nearest integer to 2^TableBits |r| with |r| <= pi/4 + 2^-27 (the reduction's
// bound), from pi/2 to 64 bits (below it by less than 2^-63), all in units of 2^-20.
constexpr int LargestTableIndex() {
    static_assert(TableBits >= 7 && TableBits <= 40, "2^-27 must be a whole number of units");
    const std::uint64_t halfPi = (std::uint64_t{1} << 63) | (HalfPiFraction<1>().limb[0] >> 1);
    const std::uint64_t quarterPi = halfPi >> (64 - TableBits - 20); // pi/4 2^(TableBits + 20)
    const std::uint64_t bound = quarterPi + 1 + (std::uint64_t{1} << (TableBits - 7));
    return static_cast<int>((bound + (std::uint64_t{1} << 19)) >> 20);
}
inline constexpr int SinCosTableSize = LargestTableIndex() + 1;

template <int N> struct SinCosTable {
    // Entry 0 (sin 0 = 0, cos 0 = 1) is never read: arguments that round to it take the series
    // on the argument itself, which keeps their relative precision.
    Fixed<N> sine[SinCosTableSize];
    Fixed<N> cosine[SinCosTableSize];
};

// The table computed from its definition, for N = 2, 4 and 8 (sine_cosine_table.cpp).
template <int N> SinCosTable<N> BuildSinCosTable();

// Built on first use (thread-safe). Inline, so that the check of that costs a load and a jump.
template <int N> const SinCosTable<N>& SinCosTableAt() {
    static const SinCosTable<N> table = BuildSinCosTable<N>();
    return table;
}
