#include "thin_ellipse.h"

#include "ellipse_trace.h"

#include <cmath>

namespace thin_ellipse {

namespace {

using ld = Extended;

// b^2 / a below which a trace may lose a tip; see TraceLosesTip.
constexpr double TipLossBound = 0.25;

struct NoPlot {
    void operator()(std::int32_t, std::int32_t) const {}
};

// Floor and ceiling through the nearest integer: the x87 has no floor without switching its
// rounding mode twice, which costs more than the rest of a row, and the software arithmetic
// needs no second rounding function.
std::int64_t Floor(ld v) {
    const std::int64_t r = RoundToInt64(v);
    return static_cast<ld>(r) > v ? r - 1 : r;
}
std::int64_t Ceil(ld v) {
    const std::int64_t r = RoundToInt64(v);
    return static_cast<ld>(r) < v ? r + 1 : r;
}

} // namespace

bool TraceLosesTip(double a, double b, const EllipseGeometry& g) {
    if (!(static_cast<ld>(b) * b < static_cast<ld>(TipLossBound) * a)) return false;
    NoPlot plot;
    return !ellipse_trace::TraceEllipse(g, plot);
}

// The set-up has made sure that A > 0 (it faults otherwise). F is -a^2 b^2 up to rounding, which
// for a b of a few ulps of a can leave it zero or even positive: that ellipse is a line, b = 0.
ChordRows::ChordRows(const EllipseGeometry& g)
    : a_(g.A), minusB_(-static_cast<ld>(g.B)), invA_(1 / static_cast<ld>(g.A)),
      root_(g.F < 0 ? Sqrt(-static_cast<ld>(g.F)) : 0), x0_(g.x0), w_(g.w) {}

RowSpan ChordRows::Span(std::int64_t y) const {
    const ld yy = static_cast<ld>(y) * y; // exact: |y| < 2^31
    std::int64_t left, right;
    if (!(yy < a_)) {
        left = right = std::llrint(y > 0 ? x0_ : -x0_);
    } else {
        // Negating y negates the middle exactly and keeps the half-length, so row -y's span
        // comes out as the exact mirror of row y's.
        const ld middle = (minusB_ * y) * invA_;
        const ld half = (root_ * Sqrt(a_ - yy)) * invA_;
        const std::int64_t nearest = RoundToInt64(middle);
        left = std::min(Ceil(middle - half), nearest);
        right = std::max(Floor(middle + half), nearest);
    }
    // Rounding cannot take a chord beyond the box by more than a near tie; keep it in.
    return {std::clamp(left, -w_, w_), std::clamp(right, -w_, w_)};
}

} // namespace thin_ellipse
