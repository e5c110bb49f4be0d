// The centre rule's rows and columns against its own predicate, pixel by pixel: whatever path a
// row takes (the chord in double settled at its ends, an empty chord, or the extended chord
// stepped by the test), its run is exactly the pixels that CentreShape::Inside calls inside, and
// the rows and columns outside Rows() and Columns() hold none. Random ellipses of every class:
// sub-pixel, thin, huge ones through a small window, zero and tiny semi-axes, quarter turns on a
// grid where the centres fall on the curve.
#include "../../src/centre_shape.h"
#include "../../src/fpu_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

namespace {

using ovantra::SubpixelEllipse;
using ovantra::detail::CentreShape;
using ovantra::detail::Run;

// The window that every ellipse crosses: columns and rows 0 ... 47 and 0 ... 39.
constexpr std::int64_t WindowWidth = 48, WindowHeight = 40;

std::string Describe(const SubpixelEllipse& e) {
    std::ostringstream out;
    out.precision(17);
    out << "{" << e.cx << ", " << e.cy << ", " << e.a << ", " << e.b << ", " << e.angle << "}";
    return out.str();
}

// Lines are rows (Transposed false) or columns; along a line, p runs over its pixels.
template <bool Transposed> bool In(const CentreShape& shape, std::int64_t line, std::int64_t p) {
    return Transposed ? shape.Inside(line, p) : shape.Inside(p, line);
}

// Holds line's run to the predicate over pixels p0 ... p1; a run reaching beyond them must end
// where the predicate turns.
template <bool Transposed>
void CheckLine(const CentreShape& shape, std::int64_t line, Run run, std::int64_t p0,
               std::int64_t p1, const SubpixelEllipse& e) {
    const char* kind = Transposed ? "column " : "row ";
    for (std::int64_t p = p0; p <= p1; ++p) {
        const bool inRun = !run.Empty() && run.x0 <= p && p <= run.x1;
        ASSERT_EQ(inRun, In<Transposed>(shape, line, p))
            << kind << line << ", pixel " << p << ", run " << run.x0 << " ... " << run.x1
            << " of " << Describe(e);
    }
    if (run.Empty()) return;
    if (run.x0 < p0) {
        ASSERT_TRUE(In<Transposed>(shape, line, run.x0) && !In<Transposed>(shape, line, run.x0 - 1))
            << kind << line << ", first pixel " << run.x0 << " of " << Describe(e);
    }
    if (run.x1 > p1) {
        ASSERT_TRUE(In<Transposed>(shape, line, run.x1) && !In<Transposed>(shape, line, run.x1 + 1))
            << kind << line << ", last pixel " << run.x1 << " of " << Describe(e);
    }
}

// Every row and column meeting the window, and for ellipses that fit in a few hundred pixels,
// every one of the shape's and two beyond, over all the pixels they could hold.
void CheckShape(const SubpixelEllipse& e) {
    ovantra::detail::FpuScope fpu;
    const CentreShape shape(e);
    const double reach = std::max(e.a, e.b);
    const bool whole = reach < 200;
    const auto span = [&](double centre, std::int64_t size, Run range) {
        if (!whole || shape.IsEmpty()) return Run{-2, size + 1};
        const auto near = static_cast<std::int64_t>(std::floor(centre));
        const std::int64_t extent = static_cast<std::int64_t>(reach) + 3;
        return Run{std::min({near - extent, range.x0 - 2, std::int64_t{-2}}),
                   std::max({near + extent, range.x1 + 2, size + 1})};
    };
    const Run rows = span(e.cy, WindowHeight, shape.Rows());
    const Run columns = span(e.cx, WindowWidth, shape.Columns());
    for (std::int64_t y = rows.x0; y <= rows.x1; ++y) {
        const Run run = shape.Row(y);
        const bool listed = y >= shape.Rows().x0 && y <= shape.Rows().x1;
        ASSERT_TRUE(listed || run.Empty()) << "row " << y << " beyond Rows() of " << Describe(e);
        CheckLine<false>(shape, y, run, columns.x0, columns.x1, e);
    }
    for (std::int64_t x = columns.x0; x <= columns.x1; ++x) {
        const Run run = shape.Column(x);
        const bool listed = x >= shape.Columns().x0 && x <= shape.Columns().x1;
        ASSERT_TRUE(listed || run.Empty())
            << "column " << x << " beyond Columns() of " << Describe(e);
        CheckLine<true>(shape, x, run, rows.x0, rows.x1, e);
    }
}

enum class Kind { SubPixel, Small, Medium, Thin, Huge, Zero, Tiny };

double Uniform(std::mt19937_64& random, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
}

SubpixelEllipse RandomEllipse(Kind kind, std::mt19937_64& random) {
    double a = 0, b = 0;
    switch (kind) {
    case Kind::SubPixel: a = Uniform(random, 0, 1); b = Uniform(random, 0, 1.5); break;
    case Kind::Small: a = Uniform(random, 1, 10); b = Uniform(random, 0.3, 10); break;
    case Kind::Medium: a = Uniform(random, 10, 3000); b = Uniform(random, 5, 3000); break;
    case Kind::Thin: a = Uniform(random, 2, 3000); b = a * Uniform(random, 0.0005, 0.05); break;
    case Kind::Huge: a = std::ldexp(Uniform(random, 1, 4), 18); b = Uniform(random, 0.3, a); break;
    case Kind::Zero: a = Uniform(random, 0, 50); b = 0; break;
    case Kind::Tiny: a = Uniform(random, 0, 20); b = std::ldexp(Uniform(random, 1, 2), -600); break;
    }
    if (random() % 2) std::swap(a, b);
    const double angle = Uniform(random, -7, 7);
    const double r = std::max(a, b);
    // The curve through the window: the centre up to one reach beyond it, or for a huge ellipse
    // about a semi-axis away from it, along a random direction.
    if (kind == Kind::Huge) {
        const double t = Uniform(random, 0, 2 * std::numbers::pi);
        const double s = std::sin(angle), c = std::cos(angle);
        const double u = a * std::cos(t), v = b * std::sin(t);
        return {24 - (u * c + v * s), 20 - (-u * s + v * c), a, b, angle};
    }
    const double cx = Uniform(random, -r - 2, WindowWidth + r + 2);
    const double cy = Uniform(random, -r - 2, WindowHeight + r + 2);
    return {cx, cy, a, b, angle};
}

TEST(CentreRows, RandomEllipsesOfEveryKindMatchThePredicate) {
    std::mt19937_64 random(71);
    const Kind kinds[] = {Kind::SubPixel, Kind::Small, Kind::Medium, Kind::Thin,
                          Kind::Huge,     Kind::Zero,  Kind::Tiny};
    for (const Kind kind : kinds)
        for (int i = 0; i < 1000; ++i) {
            CheckShape(RandomEllipse(kind, random));
            if (HasFatalFailure()) return;
        }
}

// Quarter turns with inputs on a 2^-8 grid, whole and half pixels among them: many centres lie
// exactly on the curve, and many rows touch it at a single pixel or at a tangent, the cases that
// leave the fast path for the exact test.
TEST(CentreRows, QuarterTurnsOnAGridMatchThePredicate) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 1500; ++i) {
        const int shift = i % 3 == 0 ? 7 : 0; // every third on half pixels
        const auto grid = [&](std::int64_t range) {
            return static_cast<double>((static_cast<std::int64_t>(random() % range) >> shift)
                                       << shift) / 256;
        };
        const double a = grid(40 * 256), b = grid(40 * 256);
        const double cx = grid(48 * 256), cy = grid(40 * 256);
        const double angle = (std::numbers::pi / 2) * static_cast<double>(random() % 9) -
                             2 * std::numbers::pi;
        CheckShape({cx, cy, a, b, angle});
        if (HasFatalFailure()) return;
    }
}

} // namespace
