#include "centre_shape.h"

#include "exact_sign.h"

#include "fpu/sine_cosine.h"
#include "raster/ellipse_setup.h"

#include <algorithm>
#include <cmath>

namespace ovantra::detail {

namespace {

// The fast test's relative error in Q: |Q' - Q| <= 13 u (1 + r) Q with u = 2^-53 and
// r = max(a, b) / min(a, b) (docs/library.md, "Exactness and the tie bound"); 2^-48 (1 + r)
// leaves room for the second-order terms. Axis-aligned, no rotation: |Q' - Q| <= 9 u Q.
constexpr double FastError = 0x1p-48;
constexpr double AlignedMargin = 0x1p-48;

// Below 2^32 the sine and cosine are those of the angle itself; above, of the angle brought into
// [0, pi) as the trace brings it.
constexpr double DirectAngles = 4294967296.0;

Extended Abs(Extended v) {
    return v < 0 ? -v : v;
}

std::int64_t Ceil(Extended v) {
    const std::int64_t r = RoundToInt64(v);
    return static_cast<Extended>(r) < v ? r + 1 : r;
}

std::int64_t Floor(Extended v) {
    const std::int64_t r = RoundToInt64(v);
    return static_cast<Extended>(r) > v ? r - 1 : r;
}

// Whether angle (|angle| < 2^32) is within half of its own unit in the last place of a multiple
// k pi/2: the double nearest it. sine and cosine are those of angle, correctly rounded; the
// smaller of the two is sin |angle - k pi/2|, whose arcsine t + t^3 / 6 (t < 2^-20, so the next
// term is below 2^-80 of it) gives the distance to about 2^-63 of itself. The decision could go
// wrong only if a midpoint between two doubles lay that close to a multiple of pi/2; the worst
// cases known for argument reduction keep doubles about 2^-61 away (absolute, so 2^-39 of half a
// unit at 2^32), and the tests check k = 0 ... 2^20 against MPFR.
bool NearestToQuarterTurns(double angle, Extended sine, Extended cosine) {
    if (angle == 0) return true;
    const Extended t = std::min(Abs(sine), Abs(cosine));
    // Below 2^32 half a unit is at most 2^-22: most angles are settled before frexp.
    if (t > static_cast<Extended>(0x1p-21)) return false;
    int exponent = 0;
    std::frexp(angle, &exponent); // |angle| = m 2^exponent, 1/2 <= m < 1: its unit is 2^(e-53)
    const double halfUnit = std::ldexp(1.0, exponent - 54);
    if (t > static_cast<Extended>(halfUnit) * 2) return false;
    const Extended distance = t + ((t * t) * t) / 6;
    return distance < static_cast<Extended>(halfUnit);
}

} // namespace

CentreShape::CentreShape(const SubpixelEllipse& e) : cx_(e.cx), cy_(e.cy), a_(e.a), b_(e.b) {
    if (!(e.a > 0 && e.b > 0)) {
        empty_ = true;
        return;
    }
    const bool direct = std::fabs(e.angle) < DirectAngles;
    const Extended theta = direct ? static_cast<Extended>(e.angle) : NormaliseAngle(e.angle);
    const SineCosine sc = CorrectlyRoundedSinCos(PartsOf(theta));
    Extended s = ExtendedOfParts(sc.sine), c = ExtendedOfParts(sc.cosine);
    if (direct && NearestToQuarterTurns(e.angle, s, c)) {
        aligned_ = true;
        const bool even = Abs(s) < Abs(c); // k even: the a-axis lies along x
        ax_ = even ? e.a : e.b;
        ay_ = even ? e.b : e.a;
        s = even ? 0 : 1;
        c = even ? 1 : 0;
        margin_ = AlignedMargin;
    } else {
        const double ratio = std::max(e.a, e.b) / std::min(e.a, e.b);
        const double margin = 2 * FastError * (1 + ratio);
        // Beyond 1/4 the bound's simple form no longer holds, and the fast test would rarely
        // decide anyway: every pixel goes to the extended test.
        margin_ = margin <= 0.25 ? margin : 0;
    }
    cosX_ = c;
    sinX_ = s;
    // The fast test's factors are reciprocals of the semi-axes, which overflow below 2^-1024:
    // below 2^-500 (the same limit as the double chords' squares) every pixel goes to the
    // exact or extended test instead.
    if (std::min(e.a, e.b) < 0x1p-500) margin_ = 0;
    {
        const double cd = static_cast<double>(c), sd = static_cast<double>(s);
        ca_ = cd / e.a;
        sa_ = sd / e.a;
        sb_ = sd / e.b;
        cb_ = cd / e.b;
    }
    centreX_ = RoundToInt64(static_cast<Extended>(e.cx));
    centreY_ = RoundToInt64(static_cast<Extended>(e.cy));

    // In extended precision, whose exponent holds the products of any doubles: a semi-axis of
    // 2^-1074 still gives a chord.
    const Extended a = e.a, b = e.b;
    const Extended a2 = a * a, b2 = b * b, ab = a * b;
    alpha_ = (c * c) * b2 + (s * s) * a2;
    gamma_ = (s * s) * b2 + (c * c) * a2;
    beta_ = (c * s) * (a2 - b2);
    ab_ = ab;
    rowSlope_ = -(beta_ / alpha_);
    rowScale_ = ab / alpha_;
    halfHeight_ = Sqrt(alpha_);
    halfWidth_ = Sqrt(gamma_);
    // The rows and columns that can hold a pixel. The half-extents and the sums are within a few
    // units of 2^-63 of their own size, so a slack of 2^-50 of the sizes keeps every row and
    // column that reaches the ellipse, and stays far below a pixel (2^-18 at 2^32): the rows
    // beyond the tangents, all empty, are left out unless a tangent lies within the slack.
    const Extended cy = e.cy, cx = e.cx;
    const Extended rowSlack = (Abs(cy) + halfHeight_) * static_cast<Extended>(0x1p-50);
    const Extended columnSlack = (Abs(cx) + halfWidth_) * static_cast<Extended>(0x1p-50);
    rows_ = {Ceil(cy - halfHeight_ - rowSlack), Floor(cy + halfHeight_ + rowSlack)};
    columns_ = {Ceil(cx - halfWidth_ - columnSlack), Floor(cx + halfWidth_ + columnSlack)};
    // Below 2^-500 a square or product of the semi-axes could leave the normal doubles.
    doubleChords_ = std::min(e.a, e.b) >= 0x1p-500;
    cxD_ = e.cx;
    // With no margin nothing is sure: every pixel goes to Decide.
    surelyIn_ = margin_ > 0 ? 1 - margin_ : -1;
    surelyOut_ = margin_ > 0 ? 1 + margin_ : 2;
    cxPair_ = Pair{e.cx, e.cx};
    caPair_ = Pair{ca_, ca_};
    sbPair_ = Pair{sb_, sb_};
    surelyInPair_ = Pair{surelyIn_, surelyIn_};
    surelyOutPair_ = Pair{surelyOut_, surelyOut_};
    alphaD_ = static_cast<double>(alpha_);
    rowSlopeD_ = static_cast<double>(rowSlope_);
    rowScaleD_ = static_cast<double>(rowScale_);
}

bool CentreShape::Inside(std::int64_t x, std::int64_t y) const {
    const double dx = static_cast<double>(x) - cx_, dy = static_cast<double>(y) - cy_;
    const double u = dx * ca_ - dy * sa_, v = dx * sb_ + dy * cb_;
    return Decide(u * u + v * v, x, y);
}

// q: the fast test's Q of pixel (x, y), as Inside computes it.
bool CentreShape::Decide(double q, std::int64_t x, std::int64_t y) const {
    if (q <= 1 - margin_ && margin_ > 0) return true;
    if (q >= 1 + margin_ && margin_ > 0) return false;
    if (aligned_)
        // The offset from the nearest integer is exact: (x - centreX_) - (cx - centreX_).
        return ExactlyInsideAligned(x - centreX_, cx_ - static_cast<double>(centreX_),
                                    y - centreY_, cy_ - static_cast<double>(centreY_), ax_, ay_);
    return InsideExtended(x, y);
}

// The same evaluation with a 64-bit significand: within 2^-60 (1 + r) Q of the real Q.
bool CentreShape::InsideExtended(std::int64_t x, std::int64_t y) const {
    const Extended dx = static_cast<Extended>(x) - cx_, dy = static_cast<Extended>(y) - cy_;
    const Extended u = dx * cosX_ - dy * sinX_, v = dx * sinX_ + dy * cosX_;
    const Extended su = u / a_, sv = v / b_;
    return su * su + sv * sv <= 1;
}

// The chord is only a guess, within a small fraction of a pixel; the test settles each end. A
// row's pixels are those between the two ends of its chord, so its run holds the pixel nearest
// the chord's middle when it holds any: that one (or its neighbour towards the middle, when the
// guess of the middle rounds the other way) seeds the run, and each end steps from the chord's
// until the test turns.
template <bool Transposed> Run CentreShape::Settle(std::int64_t r) const {
    constexpr Run None{0, -1};
    if (empty_) return None;
    const Extended across = Transposed ? cx_ : cy_, along = Transposed ? cy_ : cx_;
    const Extended limit = Transposed ? halfWidth_ : halfHeight_;
    const Extended d = static_cast<Extended>(r) - across;
    // Beyond the tangent rows the chord's middle would run off along the conjugate diameter.
    const Extended clamped = d < -limit ? -limit : (d > limit ? limit : d);
    // The columns' slope and scale only here: Column is rare (Bounds), so the set-up spares
    // every other call their divisions.
    const Extended slope = Transposed ? -(beta_ / gamma_) : rowSlope_;
    const Extended scale = Transposed ? ab_ / gamma_ : rowScale_;
    const Extended middle = along + slope * clamped;
    const Extended room = (Transposed ? gamma_ : alpha_) - d * d;
    const Extended half = room > 0 ? scale * Sqrt(room) : Extended(0);

    const auto in = [&](std::int64_t p) { return Transposed ? Inside(r, p) : Inside(p, r); };
    std::int64_t seed = RoundToInt64(middle);
    if (!in(seed)) {
        const Extended at = static_cast<Extended>(seed);
        if (at == middle) return None;
        seed += at < middle ? 1 : -1;
        if (!in(seed)) return None;
    }
    std::int64_t lo = std::min(Ceil(middle - half), seed);
    if (in(lo)) {
        while (in(lo - 1)) --lo;
    } else {
        do ++lo;
        while (!in(lo));
    }
    std::int64_t hi = std::max(Floor(middle + half), seed);
    if (in(hi)) {
        while (in(hi + 1)) ++hi;
    } else {
        do --hi;
        while (!in(hi));
    }
    return {lo, hi};
}

template Run CentreShape::Settle<false>(std::int64_t) const;
template Run CentreShape::Settle<true>(std::int64_t) const;

} // namespace ovantra::detail
