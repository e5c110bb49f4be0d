// The centre rule's ellipse: whether a pixel's centre lies in it, and each row's run of pixels,
// settled at both ends by that test. Callers check the ellipse first (CheckSubpixelEllipse) and
// hold an FpuScope while they use it, as the extended arithmetic needs.
#pragma once

#include <ovantra/ovantra.h>

#include "fpu/extended.h"

#include <cstdint>

namespace ovantra::detail {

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
    Run Row(std::int64_t y) const;
    Run Column(std::int64_t x) const { return Settle<true>(x); }

    // Rows and columns outside these hold no pixel (both runs empty for an empty shape); the
    // rows and columns just inside may hold none either.
    Run Rows() const { return rows_; }
    Run Columns() const { return columns_; }

    bool IsEmpty() const { return empty_; }
    bool AxisAligned() const { return aligned_; }

private:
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

    Extended cosX_ = 1, sinX_ = 0;
    // Row chords: the ellipse times a^2 b^2 is alpha dx^2 + 2 beta dx dy + gamma dy^2 = a^2 b^2,
    // so the chord of row dy is centred at -beta / alpha dy, of half-width ab sqrt(alpha - dy^2) /
    // alpha, and alpha = H^2, gamma = W^2 the squared half-height and half-width.
    // The same chords in double, when the squares of a and b are normal doubles.
    bool doubleChords_ = false;
    double cxD_ = 0, alphaD_ = 0, rowSlopeD_ = 0, rowScaleD_ = 0, halfHeightD_ = 0;
    Extended alpha_ = 1, gamma_ = 1, rowSlope_ = 0, columnSlope_ = 0, rowScale_ = 0,
             columnScale_ = 0, halfHeight_ = 0, halfWidth_ = 0;
    Run rows_{0, -1}, columns_{0, -1};
};

} // namespace ovantra::detail
