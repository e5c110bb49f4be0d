#include "sine_cosine.h"

#include "angle_reduction.h"
#include "extended_rounding.h"
#include "sine_cosine_stage.h"

namespace {

constexpr ExtendedParts One{16383, std::uint64_t{1} << 63};

// Handles what is not a normal angle of the domain; otherwise fills `angle` and returns false.
bool OutsideTheSeries(ExtendedParts theta, SineCosine& out, DecodedAngle& angle) {
    const int field = theta.signExponent & ExtendedExponentMask;
    const bool negative = (theta.signExponent & ExtendedSignBit) != 0;
    const bool integerBit = (theta.significand >> 63) != 0;
    if (field == ExtendedExponentMask) {
        const bool nan = integerBit && (theta.significand << 1) != 0;
        if (nan) {
            const ExtendedParts quiet{theta.signExponent,
                                      theta.significand | (std::uint64_t{1} << 62)};
            out = {quiet, quiet};
        } else {
            out = {ExtendedDefaultNaN, ExtendedDefaultNaN};
        }
        return true;
    }
    if (field == 0) {
        // Zero, subnormal, or pseudo-denormal (integer bit set: the value of exponent field 1).
        // |theta| < 2^-16381, so theta^3/6 lies far below half the spacing of the values near
        // theta: sin theta rounds to theta, cos theta to 1.
        ExtendedParts sine = theta;
        if (integerBit) sine.signExponent = static_cast<std::uint16_t>(theta.signExponent | 1);
        out = {sine, One};
        return true;
    }
    const int exponent = field - ExtendedExponentBias;
    if (!integerBit || exponent > SinCosMaxExponent) { // unnormal, or beyond the domain
        out = {ExtendedDefaultNaN, ExtendedDefaultNaN};
        return true;
    }
    angle = {negative, exponent, theta.significand};
    return false;
}

} // namespace

bool FastSinCos(ExtendedParts theta, SineCosine& out) {
    DecodedAngle angle{};
    if (OutsideTheSeries(theta, out, angle)) return true;
    return SinCosStage<2>(angle, false, out);
}

// 256 bits decide all but about one angle in 2^180; 512 bits are forced to decide. They would
// decide wrongly only for an angle whose sine or cosine lies within 2^-498 of a rounding
// boundary (relative to the result). None is known: the distances of the ~2^70 angles of the
// domain that matter behave as random numbers, whose least would lie near 2^-(64 + 70).
SineCosine ExactSinCos(ExtendedParts theta) {
    SineCosine out{};
    DecodedAngle angle{};
    if (OutsideTheSeries(theta, out, angle)) return out;
    if (SinCosStage<4>(angle, false, out)) return out;
    SinCosStage<8>(angle, true, out);
    return out;
}

SineCosine CorrectlyRoundedSinCos(ExtendedParts theta) {
    SineCosine out{};
    if (FastSinCos(theta, out)) return out;
    return ExactSinCos(theta);
}
