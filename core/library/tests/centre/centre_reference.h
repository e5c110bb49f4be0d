// The tests' own statement of the centre rule, written from its definition and sharing nothing
// with the library: the predicate Q(x - cx, y - cy) <= 1 in MPFR at 256 bits, with the sine and
// cosine of the given double, and, for axis-aligned ellipses with inputs on a grid of 2^-8, in
// exact integers.
#pragma once

#include <mpfr.h>

#include <cstdint>

namespace centre_test {

__extension__ typedef __int128 Int128;

// Q - 1 at pixel (x, y) for an ellipse of any angle, at 256 bits; its sign is the predicate's
// (inside when <= 0) to far beyond any double's rounding.
class MpfrEllipse {
public:
    MpfrEllipse(double cx, double cy, double a, double b, double angle) {
        for (mpfr_ptr v : {cx_, cy_, a_, b_, cos_, sin_, dx_, dy_, u_, v_, t_, q_})
            mpfr_init2(v, Precision);
        mpfr_set_d(cx_, cx, MPFR_RNDN);
        mpfr_set_d(cy_, cy, MPFR_RNDN);
        mpfr_set_d(a_, a, MPFR_RNDN);
        mpfr_set_d(b_, b, MPFR_RNDN);
        mpfr_set_d(t_, angle, MPFR_RNDN);
        mpfr_sin_cos(sin_, cos_, t_, MPFR_RNDN);
    }
    ~MpfrEllipse() {
        for (mpfr_ptr v : {cx_, cy_, a_, b_, cos_, sin_, dx_, dy_, u_, v_, t_, q_}) mpfr_clear(v);
    }
    MpfrEllipse(const MpfrEllipse&) = delete;
    MpfrEllipse& operator=(const MpfrEllipse&) = delete;

    // Q - 1, rounded to double (its sign exact).
    double QMinusOne(std::int64_t x, std::int64_t y) {
        mpfr_set_si(dx_, static_cast<long>(x), MPFR_RNDN);
        mpfr_sub(dx_, dx_, cx_, MPFR_RNDN);
        mpfr_set_si(dy_, static_cast<long>(y), MPFR_RNDN);
        mpfr_sub(dy_, dy_, cy_, MPFR_RNDN);
        // u = dx cos - dy sin, v = dx sin + dy cos (y down, the a-axis along (cos, -sin)).
        mpfr_mul(u_, dx_, cos_, MPFR_RNDN);
        mpfr_mul(t_, dy_, sin_, MPFR_RNDN);
        mpfr_sub(u_, u_, t_, MPFR_RNDN);
        mpfr_mul(v_, dx_, sin_, MPFR_RNDN);
        mpfr_mul(t_, dy_, cos_, MPFR_RNDN);
        mpfr_add(v_, v_, t_, MPFR_RNDN);
        mpfr_div(u_, u_, a_, MPFR_RNDN);
        mpfr_div(v_, v_, b_, MPFR_RNDN);
        mpfr_sqr(u_, u_, MPFR_RNDN);
        mpfr_sqr(v_, v_, MPFR_RNDN);
        mpfr_add(q_, u_, v_, MPFR_RNDN);
        mpfr_sub_ui(q_, q_, 1, MPFR_RNDN);
        return mpfr_get_d(q_, MPFR_RNDN);
    }

private:
    static constexpr mpfr_prec_t Precision = 256;
    mpfr_t cx_, cy_, a_, b_, cos_, sin_, dx_, dy_, u_, v_, t_, q_;
};

// The predicate of an axis-aligned ellipse, exactly: the semi-axes along x and y and the centre
// given in units of 2^-8 (integers), so that b'^2 X^2 + a'^2 Y^2 <= a'^2 b'^2 holds in 128 bits
// for semi-axes up to 2^20 and offsets up to 2^22 pixels.
struct AlignedGrid {
    std::int64_t cx256, cy256, ax256, ay256;
    // b'^2 X^2 + a'^2 Y^2 - a'^2 b'^2, whose sign is Q - 1's; below 2^127 for these ranges.
    Int128 Excess(std::int64_t x, std::int64_t y) const {
        const Int128 X = static_cast<Int128>(x) * 256 - cx256;
        const Int128 Y = static_cast<Int128>(y) * 256 - cy256;
        const Int128 A2 = static_cast<Int128>(ax256) * ax256;
        const Int128 B2 = static_cast<Int128>(ay256) * ay256;
        return X * X * B2 + Y * Y * A2 - A2 * B2;
    }
    bool Inside(std::int64_t x, std::int64_t y) const {
        return ax256 != 0 && ay256 != 0 && Excess(x, y) <= 0;
    }
};

} // namespace centre_test
