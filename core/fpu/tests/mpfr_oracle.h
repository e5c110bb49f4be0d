// MPFR, the independent oracle of the sine and cosine tests: exact conversions between MPFR
// numbers and the extended format's parts or our fixed-point limbs, and MPFR's own correctly
// rounded sine and cosine at 64 bits.
#pragma once

#include "fpu/extended_parts.h"
#include "fpu/fixed_limbs.h"

#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <string>

static_assert(sizeof(unsigned long) == 8, "the conversions pass 64-bit limbs as unsigned long");

// An mpfr_t that frees itself.
class BigFloat {
public:
    explicit BigFloat(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
    ~BigFloat() { mpfr_clear(value_); }
    BigFloat(const BigFloat&) = delete;
    BigFloat& operator=(const BigFloat&) = delete;
    mpfr_ptr get() { return value_; }
    operator mpfr_ptr() { return value_; }

private:
    mpfr_t value_;
};

// The exact value of a finite extended number; x needs at least 64 bits.
inline void SetExtended(mpfr_ptr x, ExtendedParts p) {
    const int field = p.signExponent & ExtendedExponentMask;
    const long exponent = (field == 0 ? 1 : field) - ExtendedExponentBias - 63;
    mpfr_set_ui_2exp(x, p.significand, exponent, MPFR_RNDN);
    if ((p.signExponent & ExtendedSignBit) != 0) mpfr_neg(x, x, MPFR_RNDN);
}

// The extended number equal to y, which must be representable (64 significant bits at most).
inline ExtendedParts ToExtended(mpfr_srcptr y) {
    const std::uint16_t sign = mpfr_signbit(y) ? ExtendedSignBit : 0;
    if (mpfr_zero_p(y)) return {sign, 0};
    BigFloat scaled(mpfr_get_prec(y) + 64);
    mpfr_abs(scaled, y, MPFR_RNDN);
    long biased = mpfr_get_exp(y) - 1 + ExtendedExponentBias; // y = 0.1xxx * 2^exp
    if (biased >= 1) {
        mpfr_mul_2si(scaled, scaled, 64 - mpfr_get_exp(y), MPFR_RNDN);
    } else { // subnormal: the significand counts units of 2^-16445
        mpfr_mul_2si(scaled, scaled, ExtendedExponentBias - 1 + 63, MPFR_RNDN);
        biased = 0;
    }
    if (!mpfr_integer_p(scaled)) return {0xFFFF, 0}; // not representable: no valid answer
    return {static_cast<std::uint16_t>(sign | biased), mpfr_get_ui(scaled, MPFR_RNDN)};
}

// MPFR's sine or cosine of theta, rounded to nearest at 64 bits.
inline ExtendedParts MpfrSinOrCos(ExtendedParts theta, bool cosine) {
    BigFloat x(64), y(64);
    SetExtended(x, theta);
    if (cosine) mpfr_cos(y, x, MPFR_RNDN);
    else mpfr_sin(y, x, MPFR_RNDN);
    return ToExtended(y);
}

// The exact value of N limbs read as a fraction; x needs at least 64 N bits.
template <int N> void SetFixed(mpfr_ptr x, const Fixed<N>& a) {
    mpfr_set_zero(x, 1);
    BigFloat limb(64);
    for (int i = 0; i < N; ++i) {
        mpfr_set_ui_2exp(limb, a.limb[i], 64 * (i - N), MPFR_RNDN);
        mpfr_add(x, x, limb, MPFR_RNDN); // exact: x has room for every limb
    }
}

// (a - truth) in units of the last limb, as a double.
template <int N> double UnitsFrom(const Fixed<N>& a, mpfr_srcptr truth) {
    BigFloat x(64 * N + 64 + mpfr_get_prec(truth));
    SetFixed(x, a);
    mpfr_sub(x, x, truth, MPFR_RNDN);
    mpfr_mul_2si(x, x, 64 * N, MPFR_RNDN);
    return mpfr_get_d(x, MPFR_RNDN);
}

inline std::string Describe(ExtendedParts p) {
    char text[40];
    std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(p.signExponent),
                  static_cast<unsigned long long>(p.significand));
    return text;
}
