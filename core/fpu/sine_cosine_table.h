// sin(j / 64) and cos(j / 64) for the j that the reduced arguments round to, at N limbs, each the
// correctly rounded N-limb fraction but for an error below 2^-56 u (so within 0.51 u in all).
#pragma once

#include "fixed_limbs.h"
#include "sine_cosine_constants.h"

// |r| <= pi/4 + 2^-27 after the reduction, and 64 (pi/4 + 2^-27) < 50.27: j <= 50.
inline constexpr int SinCosTableSize = 51;

template <int N> struct SinCosTable {
    // Entry 0 (sin 0 = 0, cos 0 = 1) is never read: arguments that round to it take the series
    // on the argument itself, which keeps their relative precision.
    Fixed<N> sine[SinCosTableSize];
    Fixed<N> cosine[SinCosTableSize];
};

// Built on first use (thread-safe), for N = 2, 4 and 8.
template <int N> const SinCosTable<N>& SinCosTableAt();
