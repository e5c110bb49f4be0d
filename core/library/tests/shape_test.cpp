// What the public functions draw has the shape of the ellipse they are given, judged against the
// true curve (testing/shapes) with the a-axis turned counter-clockwise as seen, in either order
// of the semi-axes: nothing here borrows the raster's own view of the ellipse.
#include <ovantra/ovantra.h>

#include "testing/shapes/pixel_set.h"
#include "testing/shapes/row_fit.h"
#include "testing/shapes/true_ellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace {

using shape_checks::ld;
using shape_checks::Pixel;

constexpr ld Tolerance = 1e-9L; // for pixels exactly one pixel from the curve
constexpr std::int32_t Margin = 3;

// An image of zeros that holds the ellipse's box and a margin; pixels are read back in the
// ellipse's own frame: x right, y up, from the centre.
class ShapeImage {
public:
    explicit ShapeImage(ovantra::Ellipse e) : e_(e) {
        e_.cx = e_.cy = 0;
        box_ = ovantra::Bounds(e_);
        e_.cx = static_cast<std::int32_t>(Margin - box_.x0);
        e_.cy = static_cast<std::int32_t>(Margin - box_.y0);
        width_ = static_cast<std::int32_t>(box_.x1 - box_.x0) + 1 + 2 * Margin;
        height_ = static_cast<std::int32_t>(box_.y1 - box_.y0) + 1 + 2 * Margin;
        pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
    }

    ovantra::ImageRef Ref() { return {pixels_.data(), width_, height_, width_}; }
    const ovantra::Ellipse& Ellipse() const { return e_; }
    void Clear() { std::fill(pixels_.begin(), pixels_.end(), 0); }

    // Every drawn pixel, row-major in the ellipse's frame (bottom row first).
    std::vector<Pixel> Drawn() const {
        std::vector<Pixel> drawn;
        for (std::int32_t py = height_ - 1; py >= 0; --py)
            for (std::int32_t px = 0; px < width_; ++px)
                if (pixels_[static_cast<std::size_t>(py) * width_ + px] != 0)
                    drawn.push_back({px - e_.cx, e_.cy - py});
        return drawn;
    }
    // The box that Bounds gave, in the ellipse's frame: x0, y0 (bottom), x1, y1 (top).
    std::int64_t X0() const { return box_.x0; }
    std::int64_t X1() const { return box_.x1; }
    std::int64_t Bottom() const { return -box_.y1; }
    std::int64_t Top() const { return -box_.y0; }

private:
    ovantra::Ellipse e_;
    ovantra::Box box_{};
    std::int32_t width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// The runs of each row from bottom to top, of pixels in row-major order.
std::vector<std::vector<shape_checks::Run>> RowRuns(const std::vector<Pixel>& pixels,
                                                    std::int64_t bottom, std::int64_t top) {
    std::vector<std::vector<shape_checks::Run>> rows(static_cast<std::size_t>(top - bottom + 1));
    for (const auto& [x, y] : pixels) {
        auto& runs = rows[static_cast<std::size_t>(y - bottom)];
        if (!runs.empty() && runs.back().last == x - 1)
            runs.back().last = x;
        else
            runs.push_back({x, x});
    }
    return rows;
}

void ExpectInsideTheBox(const ShapeImage& image, const std::vector<Pixel>& pixels) {
    for (const auto& [x, y] : pixels)
        ASSERT_TRUE(x >= image.X0() && x <= image.X1() && y >= image.Bottom() && y <= image.Top())
            << "pixel (" << x << ", " << y << ") is outside the box of Bounds";
}

// The properties every drawing keeps; one whose shorter semi-axis s and longer l have
// s^2 < l / 4 is thin enough that a sharp tip may put a pixel a little beyond a pixel from the
// curve, and s^2 < l may leave a loose end there.
void ExpectTheShapeOf(const ovantra::Ellipse& given) {
    ShapeImage image(given);
    const ovantra::Ellipse& e = image.Ellipse();
    const shape_checks::TrueEllipse curve(e.a, e.b, e.angle);
    const double s = std::min(e.a, e.b), l = std::max(e.a, e.b);
    const bool thin = s * s < l / 4;

    ovantra::Outline(image.Ref(), e, 1);
    const std::vector<Pixel> outline = image.Drawn();
    // A circle of half a pixel passes no pixel near enough to draw; anything larger draws.
    if (l < 1 && outline.empty()) return;
    ASSERT_FALSE(outline.empty());
    ExpectInsideTheBox(image, outline);
    EXPECT_TRUE(shape_checks::EightConnected(outline));
    ld farthest = 0;
    for (const auto& [x, y] : outline) farthest = std::max(farthest, curve.Distance(x, y));
    if (!thin) {
        EXPECT_LE(farthest, 1 + Tolerance) << "an outline pixel far from the curve";
    }
    if (s * s >= l) {
        EXPECT_EQ(shape_checks::LooseEnds(outline), 0);
    }

    image.Clear();
    ovantra::Fill(image.Ref(), e, 1);
    const std::vector<Pixel> fill = image.Drawn();
    ExpectInsideTheBox(image, fill);
    const auto fillRows = RowRuns(fill, image.Bottom(), image.Top());
    for (std::size_t i = 0; i < fillRows.size(); ++i) {
        const auto y = static_cast<std::int32_t>(image.Bottom() + static_cast<std::int64_t>(i));
        EXPECT_LE(fillRows[i].size(), 1u) << "row " << y << " of the fill is split";
        const shape_checks::RowFit fit = shape_checks::FitRow(curve, y, fillRows[i]);
        EXPECT_LE(fit.missed, 1 + Tolerance) << "row " << y << " leaves the inside unfilled";
        if (!thin) {
            EXPECT_LE(fit.outside, 1 + Tolerance) << "row " << y << " fills outside";
        }
    }

    // Fill and outline together: something in every row of the box, its top and bottom rows
    // included, and one run in each but for thin ones, which also reach its left and right
    // sides, as the smallest box that holds them must. (A thin ellipse drawn by rows may fall
    // a few columns short of the box that its trace's key points give.)
    image.Clear();
    ovantra::FillOutlined(image.Ref(), e, 1, 2);
    const std::vector<Pixel> both = image.Drawn();
    ExpectInsideTheBox(image, both);
    const auto bothRows = RowRuns(both, image.Bottom(), image.Top());
    for (std::size_t i = 0; i < bothRows.size(); ++i) {
        const std::int64_t y = image.Bottom() + static_cast<std::int64_t>(i);
        EXPECT_FALSE(bothRows[i].empty()) << "row " << y << " is empty";
        if (!thin) {
            EXPECT_LE(bothRows[i].size(), 1u) << "row " << y << " is split";
        }
    }
    if (!thin) {
        const auto [left, right] =
            std::minmax_element(both.begin(), both.end(),
                                [](const Pixel& p, const Pixel& q) { return p.first < q.first; });
        EXPECT_EQ(left->first, image.X0());
        EXPECT_EQ(right->first, image.X1());
    }
}

struct Case {
    double a, b, angle;
};

TEST(Shape, WorkedEllipsesInEitherOrderOfTheirAxes) {
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {40, 10, 0},      {10, 40, 0},     {40, 10, 0.5},   {10, 40, 0.5},    {40, 10, -0.5},
        {25, 25, 1},      {60, 3, 0.2},    {3, 60, 0.2},    {30, 12, pi / 2}, {12, 30, -pi / 2},
        {0.5, 0.5, 0},    {1, 0.5, 0.3},   {7.5, 2.5, 2.9}, {80, 79.5, 4},    {20, 5, 6.5},
        {100, 0.5, 0.01}, {0.5, 100, 1.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a " << c.a << ", b " << c.b << ", angle " << c.angle);
        ExpectTheShapeOf({0, 0, c.a, c.b, c.angle});
        if (HasFailure()) return;
    }
}

TEST(Shape, SeededEllipses) {
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int n = 0; n < 200; ++n) {
        const double a = 0.5 + 80 * unit(random) * unit(random);
        const double b = n % 3 == 0 ? 0.5 + 4 * unit(random) : 0.5 + 80 * unit(random);
        const double angle = -7 + 14 * unit(random);
        SCOPED_TRACE(testing::Message()
                     << "n " << n << ": a " << a << ", b " << b << ", angle " << angle);
        ExpectTheShapeOf({0, 0, a, b, angle});
        if (HasFailure()) return;
    }
}

} // namespace
