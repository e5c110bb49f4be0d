// Sine and cosine correctly rounded to the extended format (64-bit significand, to nearest, ties
// to even), computed in integers alone, so that every compiler and processor gives the same bits.
//
// Domain: finite theta with |theta| < 2^32 (the ellipse set-up passes [0, pi)), including zero
// and the subnormals. sin(-0) = -0, cos(+-0) = 1; for a subnormal theta sin theta rounds to
// theta itself. Outside the domain the result is defined too, both values a quiet NaN: a NaN
// theta gives itself, quieted; infinities, the encodings the x87 unit rejects (unnormals,
// pseudo-infinities, pseudo-NaNs) and |theta| >= 2^32 give the x87's default NaN.
#pragma once

#include "extended_parts.h"

struct SineCosine {
    ExtendedParts sine, cosine;
};

// The fast path, then the exact one where the fast one cannot decide.
SineCosine CorrectlyRoundedSinCos(ExtendedParts theta);

// The two paths, for tests and benchmarks. FastSinCos works with 128-bit fixed point and
// returns false (leaving `out` alone) when a result lies too close to a rounding boundary for its
// error bound to decide, fewer than once in 2^50 random angles; it decides every input outside
// the domain and every zero or subnormal one. ExactSinCos repeats the computation at 256 and
// then 512 bits and always decides (see sine_cosine.cpp for why 512 bits suffice).
bool FastSinCos(ExtendedParts theta, SineCosine& out);
SineCosine ExactSinCos(ExtendedParts theta);
