// Extended: the core's extended-precision number, with the few functions the core needs beyond
// the operators. Code written against it computes the same bits on every platform.
#pragma once

#include "extended_parts.h"
#include "number_formats.h"

#include <cstdint>

#if OVANTRA_X87_EXTENDED

#include <cmath>
#include <cstring>

using Extended = long double;

inline Extended Sqrt(Extended v) {
    return std::sqrt(v);
}

// Nearest, ties to even (the scope of every call keeps the x87 rounding at nearest); NaN and
// values outside int64 give INT64_MIN and raise invalid, as the FPU's integer store does.
inline std::int64_t RoundToInt64(Extended v) {
    return std::llrint(v);
}

// An ordinary comparison sets the flags directly, where std::signbit on a long double goes
// through fxam and fnstsw, a stall in a loop that tests a sign at every step. Only +0, -0 and
// NaN, which no comparison tells apart, need the sign bit itself.
inline bool SignBit(Extended v) {
    if (std::isless(v, 0.0L)) return true;
    if (std::isgreater(v, 0.0L)) return false;
    return std::signbit(v);
}

inline ExtendedParts PartsOf(Extended v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    ExtendedParts p;
    std::memcpy(&p.significand, bytes, 8);
    std::memcpy(&p.signExponent, bytes + 8, 2);
    return p;
}

// The platform's long double, for code that measures rather than draws (tests, checks).
inline long double LongDoubleOf(Extended v) {
    return v;
}

inline Extended ExtendedOfParts(ExtendedParts p) {
    unsigned char bytes[sizeof(Extended)] = {};
    std::memcpy(bytes, &p.significand, 8);
    std::memcpy(bytes + 8, &p.signExponent, 2);
    Extended v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

#else

#include "soft_extended.h"

#include <cfloat>
#include <cmath>

using Extended = SoftExtended;

inline ExtendedParts PartsOf(Extended v) {
    return v.Parts();
}

inline Extended ExtendedOfParts(ExtendedParts p) {
    return SoftExtended::FromParts(p);
}

// The platform's long double, for code that measures rather than draws (tests, checks): exact
// where long double holds 64 significant bits or more, else the nearest double.
inline long double LongDoubleOf(Extended v) {
    const ExtendedParts p = v.Parts();
    const int exponent = p.signExponent & ExtendedExponentMask;
    if (exponent == ExtendedExponentMask) return static_cast<double>(v); // infinity or NaN
    if (LDBL_MANT_DIG < 64) return static_cast<double>(v);
    const long double magnitude = std::ldexp(static_cast<long double>(p.significand),
                                             (exponent == 0 ? 1 : exponent) -
                                                 ExtendedExponentBias - 63);
    return (p.signExponent & ExtendedSignBit) ? -magnitude : magnitude;
}

#endif
