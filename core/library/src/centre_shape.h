// The centre rule's ellipse: whether a pixel's centre lies in it, and each row's run of pixels,
// settled at both ends by that test. Callers check the ellipse first (CheckSubpixelEllipse) and
// hold an FpuScope while they use it, as the extended arithmetic needs.
#pragma once

#include <ovantra/ovantra.h>

#include "fpu/extended.h"

#include <cmath>
#include <cstdint>

namespace ovantra::detail {

// Two doubles evaluated lane by lane, each as its own double would be: the ends of a row at once.
using Pair = double __attribute__((vector_size(16)));

// Pixels x0 ... x1 of a row (or rows y0 ... y1 of a column); none when x0 > x1.
struct Run {
    std::int64_t x0, x1;
    bool Empty() const { return x0 > x1; }
};

class CentreShape {
public:
    // Any ellipse that passes CheckSubpixelEllipse; a semi-axis of 0 makes an empty shape.
    explicit CentreShape(const SubpixelEllipse& e);

    // Whether the centre of pixel (x, y) lies in the closed ellipse. Coordinates within 2^33.
    bool Inside(std::int64_t x, std::int64_t y) const;

    // The filled pixels of row y / column x.
    // Inline in every caller's loop over the rows, whose invariants stay in registers.
    [[gnu::always_inline]] Run Row(std::int64_t y) const {
        if (y < rows_.x0 || y > rows_.x1) return {0, -1};
        Run run;
        return FastRow(y, run) ? run : Settle<false>(y);
    }
    Run Column(std::int64_t x) const { return Settle<true>(x); }

    // Rows and columns outside these hold no pixel (both runs empty for an empty shape); the
    // first and last may hold none either.
    Run Rows() const { return rows_; }
    Run Columns() const { return columns_; }

    bool IsEmpty() const { return empty_; }
    bool AxisAligned() const { return aligned_; }

private:
    [[gnu::always_inline]] inline bool FastRow(std::int64_t y, Run& run) const;
    template <bool Transposed> Run Settle(std::int64_t r) const;
    bool Decide(double q, std::int64_t x, std::int64_t y) const;
    bool InsideExtended(std::int64_t x, std::int64_t y) const;

    double cx_, cy_, a_, b_;
    bool empty_ = false;
    // The angle is a multiple of pi/2: sine and cosine are 0 and +-1 exactly, and the semi-axes
    // along x and y are ax_ and ay_.
    bool aligned_ = false;
    double ax_ = 0, ay_ = 0;
    // The integers nearest the centre, from which the exact test measures.
    std::int64_t centreX_ = 0, centreY_ = 0;
    // The fast test's factors, cos / a, sin / a, sin / b, cos / b, rounded to double: Q is
    // (dx ca - dy sa)^2 + (dx sb + dy cb)^2.
    double ca_ = 0, sa_ = 0, sb_ = 0, cb_ = 0;
    // The fast test's margin around 1 (0 when the fast test cannot be trusted: see Inside).
    double margin_ = 0;
    // 1 - margin_ and 1 + margin_; -1 and 2 (never sure) when there is no margin.
    double surelyIn_ = -1, surelyOut_ = 2;
    // The same in both lanes, for the rows' ends.
    Pair cxPair_{}, caPair_{}, sbPair_{}, surelyInPair_{}, surelyOutPair_{};

    Extended cosX_ = 1, sinX_ = 0;
    // Row chords: the ellipse times a^2 b^2 is alpha dx^2 + 2 beta dx dy + gamma dy^2 = a^2 b^2,
    // so the chord of row dy is centred at -beta / alpha dy, of half-width ab sqrt(alpha - dy^2) /
    // alpha, and alpha = H^2, gamma = W^2 the squared half-height and half-width.
    // The same chords in double, when the squares of a and b are normal doubles.
    bool doubleChords_ = false;
    double cxD_ = 0, alphaD_ = 0, rowSlopeD_ = 0, rowScaleD_ = 0;
    Extended alpha_ = 1, gamma_ = 1, beta_ = 0, ab_ = 0, rowSlope_ = 0, rowScale_ = 0,
             halfHeight_ = 0, halfWidth_ = 0;
    Run rows_{0, -1}, columns_{0, -1};
};

namespace centre_shape_detail {

// The lanes of a comparison of Pairs: all ones where it holds.
using Mask = std::int64_t __attribute__((vector_size(16)));

// 1.5 2^52: added to a double below 2^51 in magnitude and taken away again, it leaves the integer
// nearest it (rounding to nearest), without the trip through an integer register and back.
inline constexpr double Rounder = 0x1.8p52;

} // namespace centre_shape_detail

// The common row, settled from its chord in double and the pixels at the chord's ends, all
// tested before any branch so that the evaluations overlap, two at a time. A run is one interval
// (the ellipse is convex), so two ends surely inside with their outer neighbours surely outside
// are the run, however the chord was rounded. A chord with no pixel in it lies between two
// neighbours, the outer pair; for those two alone to be candidates, the chord must be within a
// pixel of the real one, which it is by far: for semi-axes up to 2^20 the room's rounding moves
// the half-width by at most 2^-25 ab / H <= 2^-5, and the middle by a few units in the last
// place of the centre. When both are surely outside the row is empty. In the header, so that a
// caller's loop over the rows keeps it inline; anything else goes to Settle.
inline bool CentreShape::FastRow(std::int64_t y, Run& run) const {
    using centre_shape_detail::Mask;
    using centre_shape_detail::Rounder;
    // False for an empty shape too.
    if (!doubleChords_) return false;
    const double dy = static_cast<double>(y) - cy_;
    const double room = alphaD_ - dy * dy;
    if (!(room > 0)) return false;
    const double middle = cxD_ + rowSlopeD_ * dy;
    const double half = rowScaleD_ * std::sqrt(room);
    // The first pixel at or after the chord's start and the last at or before its end: the
    // nearest integers, stepped inwards where they lie outside the chord (the sign of the
    // difference is exact). Within 2^33, so the rounding is exact too; rounded among the
    // floating-point registers, as a conversion to an integer and back would lengthen the
    // row's chain from its square root to its decision.
    const Pair outward{-1, 1};
    const Pair ends{middle - half, middle + half};
    const Pair nearest = (ends + Rounder) - Rounder;
    const Mask beyond = (nearest - ends) * outward > 0;
    const Pair pixels = nearest - (Pair)(beyond & (Mask)outward);
    // The row's own terms once; each lane equals Inside's q for its pixel, bit for bit: the
    // pixels and their neighbours are integers far below 2^53, exact in double.
    const double rowU = dy * sa_, rowV = dy * cb_;
    const auto q = [&](Pair x) {
        const Pair dx = x - cxPair_;
        const Pair u = dx * caPair_ - rowU, v = dx * sbPair_ + rowV;
        return u * u + v * v;
    };
    const Mask outside = q(pixels + outward) >= surelyOutPair_;
    const Mask settled = (q(pixels) <= surelyInPair_) & outside;
    // Both lanes settled means the ends are in order: were they crossed, the last pixel's
    // outer neighbour would be the first pixel, surely outside and surely inside at once.
    if ((settled[0] & settled[1]) != 0) {
        run = {static_cast<std::int64_t>(pixels[0]), static_cast<std::int64_t>(pixels[1])};
        return true;
    }
    // No pixel in the chord (first after last: then the outer pair is last, first).
    if (pixels[0] > pixels[1] && (outside[0] & outside[1]) != 0) {
        run = {0, -1};
        return true;
    }
    return false;
}

} // namespace ovantra::detail
