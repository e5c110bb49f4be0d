// The public functions against the raw routine: DrawEllipse draws the whole ellipse into a
// bitmap whose row table lists the image's rows bottom first, and the library's image must
// match that bitmap's window pixel for pixel, with nothing outside it touched. Ellipses are
// seeded random, placed inside, across every edge and corner, around and outside the image.
#include "reference_canvas.h"
#include "test_image.h"

#include <ovantra/ovantra.h>

#include "raster/ellipse_setup.h"
#include "raster/plot_ellipse.h"
#include "raster/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ovantra_test::ReferenceCanvas;
using ovantra_test::TestImage;

enum class Function { Fill, Outline, OutlineXor, FillOutlined };
constexpr Function Functions[] = {Function::Fill, Function::Outline, Function::OutlineXor,
                                  Function::FillOutlined};
const char* Name(Function f) {
    switch (f) {
    case Function::Fill:
        return "Fill";
    case Function::Outline:
        return "Outline";
    case Function::OutlineXor:
        return "OutlineXor";
    case Function::FillOutlined:
        return "FillOutlined";
    }
    return "?";
}

constexpr std::uint8_t FillColour = 0x3C, OutlineColour = 0xC5;

// The raw routine's arguments for e: a >= b, turned by a quarter turn when the axes swap.
struct RawEllipse {
    double a, b, angle;
};
RawEllipse Raw(const ovantra::Ellipse& e) {
    if (e.b > e.a) return {e.b, e.a, e.angle + std::numbers::pi / 2};
    return {e.a, e.b, e.angle};
}

// Beyond this half-width an emFill of the whole ellipse costs too much time to be the
// reference, and its edges could reach the raw routine's NoEdge (-9999), which it cannot tell
// from a missing edge. There the fill comes from the same trace recorded into a plain table.
constexpr std::int32_t RawFillLimit = 2048;

// The raw routine's span fill, run on the right edges of the trace in a table that has no
// sentinel value to collide with, over the rows that land in the image.
void PlainFill(ReferenceCanvas& canvas, const ovantra::Ellipse& e, std::int32_t width,
               std::int32_t height) {
    const RawEllipse r = Raw(e);
    const EllipseGeometry g = ComputeEllipseGeometry(r.a, r.b, r.angle);
    const std::int64_t none = std::numeric_limits<std::int64_t>::min();
    std::vector<std::int64_t> right(2 * static_cast<std::size_t>(g.h) + 1, none);
    struct Record {
        std::vector<std::int64_t>* right;
        std::int32_t h;
        void operator()(std::int32_t x, std::int32_t y) const {
            std::int64_t& edge = (*right)[static_cast<std::size_t>(h - y)];
            edge = std::max<std::int64_t>(edge, x);
        }
        void Single(std::int32_t x, std::int32_t y) const { (*this)(x, y); }
    } record{&right, g.h};
    PlotEllipse(r.a, r.b, g, record, [&](Record&) { std::fill(right.begin(), right.end(), none); });
    for (std::int64_t i = 0; i <= 2 * std::int64_t{g.h}; ++i) {
        const std::int64_t mirrored = right[static_cast<std::size_t>(2 * g.h - i)];
        if (mirrored == none) continue;
        if (right[static_cast<std::size_t>(i)] == none) break;
        const std::int64_t left = -mirrored;
        const std::int64_t last = std::max(left, right[static_cast<std::size_t>(i)]);
        const std::int64_t py = e.cy - (g.h - i);
        if (py < 0 || py >= height) continue;
        for (std::int64_t x = std::max<std::int64_t>(e.cx + left, 0);
             x <= std::min<std::int64_t>(e.cx + last, width - 1); ++x)
            canvas.Set(static_cast<std::int32_t>(x), static_cast<std::int32_t>(py), FillColour);
    }
}

void DrawReference(ReferenceCanvas& canvas, const ovantra::Ellipse& e, EllipseExtent box,
                   Function f, std::int32_t width, std::int32_t height) {
    const RawEllipse r = Raw(e);
    auto draw = [&](std::uint8_t colour, EllipseMode mode, std::int32_t* edges) {
        const std::int32_t result = DrawEllipse(canvas.Rows(), r.a, r.b, r.angle, canvas.Cx(),
                                                canvas.Cy(), colour, mode, edges);
        ASSERT_NE(result, EllipseRefused);
    };
    if (f == Function::Fill || f == Function::FillOutlined) {
        if (box.halfWidth <= RawFillLimit && box.halfHeight <= RawFillLimit) {
            std::vector<std::int32_t> edges(2 * static_cast<std::size_t>(box.halfHeight) + 1,
                                            NoEdge);
            draw(FillColour, emFill, edges.data());
        } else {
            PlainFill(canvas, e, width, height);
        }
    }
    if (f == Function::Outline || f == Function::FillOutlined) draw(OutlineColour, emSet, nullptr);
    if (f == Function::OutlineXor) draw(OutlineColour, emXor, nullptr);
}

void DrawLibrary(const TestImage& image, const ovantra::Ellipse& e, Function f) {
    switch (f) {
    case Function::Fill:
        ovantra::Fill(image.Ref(), e, FillColour);
        break;
    case Function::Outline:
        ovantra::Outline(image.Ref(), e, OutlineColour);
        break;
    case Function::OutlineXor:
        ovantra::OutlineXor(image.Ref(), e, OutlineColour);
        break;
    case Function::FillOutlined:
        ovantra::FillOutlined(image.Ref(), e, FillColour, OutlineColour);
        break;
    }
}

std::string Describe(const ovantra::Ellipse& e, const TestImage& image, Function f) {
    std::ostringstream s;
    s.precision(17);
    s << Name(f) << " of {cx " << e.cx << ", cy " << e.cy << ", a " << e.a << ", b " << e.b
      << ", angle " << e.angle << "} on " << image.Width() << " x " << image.Height()
      << (image.Ref().stride < 0 ? " bottom-up" : " top-down") << " stride " << image.Ref().stride;
    return s.str();
}

// Draws e both ways and compares. Returns the number of pixels that the draw changed, so that
// callers can see that their cases draw something.
std::int64_t ExpectSameAsRaw(const ovantra::Ellipse& e, std::int32_t width, std::int32_t height,
                             std::int32_t padding, bool bottomUp, Function f) {
    TestImage image(width, height, padding, bottomUp);
    SCOPED_TRACE(Describe(e, image, f));
    const RawEllipse r = Raw(e);
    const EllipseExtent box = MeasureEllipse(r.a, r.b, r.angle);
    ReferenceCanvas canvas(e.cx, e.cy, box, width, height);
    DrawReference(canvas, e, box, f, width, height);
    DrawLibrary(image, e, f);
    EXPECT_TRUE(image.GuardsIntact()) << "a byte outside the image changed";
    std::int64_t changed = 0, wrong = 0;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t got = image.At(x, y), want = canvas.Pixel(x, y);
            changed += got != ovantra_test::Background(x, y);
            if (got != want && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{got}
                              << ", the raw routine's " << int{want};
        }
    }
    EXPECT_EQ(wrong, 0);
    return changed;
}

// Where the box [c - w, c + w] lies against [0, size) on one axis.
enum class Across { Inside, CrossLow, CrossHigh, CrossBoth, BeyondLow, BeyondHigh };
constexpr Across Placements[] = {Across::Inside,    Across::CrossLow,  Across::CrossHigh,
                                 Across::CrossBoth, Across::BeyondLow, Across::BeyondHigh};

struct Axis {
    std::int32_t size;
    std::int64_t centre;
};

// A size and centre that put the box that way, or nothing when the box is too small for it.
std::optional<Axis> Place(Across where, std::int64_t w, std::mt19937_64& rng) {
    auto pick = [&rng](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
    };
    const std::int32_t size =
        static_cast<std::int32_t>(where == Across::Inside      ? pick(2 * w + 1, 2 * w + 9)
                                  : where == Across::CrossBoth ? (w == 0 ? 0 : pick(1, 2 * w - 1))
                                                               : pick(1, 2 * w + 9));
    if (size == 0) return std::nullopt;
    switch (where) {
    case Across::Inside:
        return Axis{size, pick(w, size - 1 - w)};
    case Across::CrossLow:
        if (w == 0) return std::nullopt;
        return Axis{size, pick(-w, std::min(w - 1, size - 1 - w))};
    case Across::CrossHigh:
        if (w == 0) return std::nullopt;
        return Axis{size, pick(std::max(w, size - w), size - 1 + w)};
    case Across::CrossBoth:
        return Axis{size, pick(size - w, w - 1)};
    case Across::BeyondLow:
        return Axis{size, pick(-w - 40, -w - 1)};
    case Across::BeyondHigh:
        return Axis{size, pick(size + w, size + w + 40)};
    }
    return std::nullopt;
}

// Semi-axes from a dot to a few hundred pixels, thin ones among them, in either order.
ovantra::Ellipse RandomShape(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    const double kind = unit(rng);
    double a, b;
    if (kind < 0.15) {
        a = 0.5 + 6 * unit(rng), b = 0.5 + (a - 0.5) * unit(rng);
    } else if (kind < 0.35) {
        a = 10 + 150 * unit(rng), b = 0.5 + 3 * unit(rng);
    } else if (kind < 0.45) {
        a = std::round(2 + 120 * unit(rng)), b = a;
    } else {
        a = 3 + 160 * unit(rng), b = 1 + (a - 1) * unit(rng);
    }
    const double angle = unit(rng) < 0.2 ? std::round(360 * unit(rng)) * std::numbers::pi / 180
                                         : -10 + 20 * unit(rng);
    if (unit(rng) < 0.5) std::swap(a, b);
    return {0, 0, a, b, angle};
}

TEST(Differential, RandomEllipsesInEveryPlacement) {
    std::mt19937_64 rng(20240611);
    std::int64_t drawn = 0, cases = 0;
    for (int round = 0; round < 12; ++round) {
        for (Across across : Placements) {
            for (Across down : Placements) {
                ovantra::Ellipse e = RandomShape(rng);
                const RawEllipse r = Raw(e);
                const EllipseExtent box = MeasureEllipse(r.a, r.b, r.angle);
                const auto x = Place(across, box.halfWidth, rng);
                const auto y = Place(down, box.halfHeight, rng);
                if (!x || !y) continue;
                e.cx = static_cast<std::int32_t>(x->centre);
                e.cy = static_cast<std::int32_t>(y->centre);
                const std::int32_t padding = static_cast<std::int32_t>(rng() % 4);
                const bool bottomUp = rng() % 2 == 0;
                for (Function f : Functions) {
                    drawn += ExpectSameAsRaw(e, x->size, y->size, padding, bottomUp, f);
                    ++cases;
                    if (HasFailure()) return;
                }
            }
        }
    }
    EXPECT_GT(cases, 1000);
    EXPECT_GT(drawn, 0);
}

// Centres far out in the int32 range, with the image beside them at the same distance.
TEST(Differential, CentresAtTheEndsOfTheInt32Range) {
    std::mt19937_64 rng(7);
    const std::int32_t extremes[] = {std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max(), -1000000, 1000000};
    for (std::int32_t cx : extremes) {
        for (std::int32_t cy : extremes) {
            ovantra::Ellipse e = RandomShape(rng);
            e.cx = cx, e.cy = cy;
            for (Function f : Functions) {
                TestImage image(32, 32, 1, false);
                DrawLibrary(image, e, f);
                for (std::int32_t py = 0; py < 32; ++py)
                    for (std::int32_t px = 0; px < 32; ++px)
                        ASSERT_EQ(image.At(px, py), ovantra_test::Background(px, py));
                ASSERT_TRUE(image.GuardsIntact());
            }
        }
    }
}

// Huge ellipses (a up to 2^20) seen through small images placed on their outline, where most
// of the trace runs far outside.
TEST(Differential, HugeEllipsesThroughSmallImages) {
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> unit(0, 1);
    std::int64_t drawn = 0;
    for (int i = 0; i < 8; ++i) {
        const double a = i < 4 ? ovantra::MaxSemiAxis : 20000 + 200000 * unit(rng);
        const double b = i % 2 == 0 ? a * (0.05 + 0.9 * unit(rng)) : 0.5 + 40 * unit(rng);
        ovantra::Ellipse e{0, 0, a, b, -4 + 8 * unit(rng)};
        if (i == 5) std::swap(e.a, e.b);
        const RawEllipse r = Raw(e);
        const EllipseGeometry g = ComputeEllipseGeometry(r.a, r.b, r.angle);
        // A traced point, for the image to sit on.
        std::vector<EllipsePoint> points;
        struct Keep {
            std::vector<EllipsePoint>* points;
            void operator()(std::int32_t x, std::int32_t y) const { points->push_back({x, y}); }
            void Single(std::int32_t x, std::int32_t y) const { points->push_back({x, y}); }
        } keep{&points};
        PlotEllipse(r.a, r.b, g, keep);
        ASSERT_FALSE(points.empty());
        const EllipsePoint p = points[rng() % points.size()];
        const std::int32_t width = 1 + static_cast<std::int32_t>(rng() % 16);
        const std::int32_t height = 1 + static_cast<std::int32_t>(rng() % 16);
        // The image's corner near the point: the centre is where the point is seen from it.
        e.cx = -p.x + static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(width));
        e.cy = p.y + static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(height));
        for (Function f : Functions) {
            drawn += ExpectSameAsRaw(e, width, height, 3, i % 3 == 0, f);
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(drawn, 0);
}

// Wide and low: half-widths far beyond the raw routine's NoEdge, with every row in the image, so
// that the fill and the outline come from one trace and the edges lie far to the left, near the
// ellipse's tips and across its middle.
TEST(Differential, WideLowEllipsesWithEveryRowInTheImage) {
    std::mt19937_64 rng(31);
    std::uniform_real_distribution<double> unit(0, 1);
    std::int64_t drawn = 0;
    for (int i = 0; i < 12; ++i) {
        ovantra::Ellipse e{0, 0, 10000 + 30000 * unit(rng), 0.5 + 20 * unit(rng),
                           -0.002 + 0.004 * unit(rng)};
        if (i % 2 == 1) e.angle += std::numbers::pi;
        if (i % 5 == 4) std::swap(e.a, e.b), e.angle += std::numbers::pi / 2;
        const RawEllipse r = Raw(e);
        const EllipseExtent box = MeasureEllipse(r.a, r.b, r.angle);
        ASSERT_GE(box.halfWidth, -NoEdge);
        const std::int32_t width = 40 + static_cast<std::int32_t>(rng() % 300);
        const std::int32_t height = 2 * box.halfHeight + 1 + static_cast<std::int32_t>(rng() % 6);
        e.cy = box.halfHeight + static_cast<std::int32_t>(rng() % (height - 2 * box.halfHeight));
        // The left tip, the right tip or the middle in the image.
        const std::int32_t tip = box.halfWidth - static_cast<std::int32_t>(rng() % 30);
        e.cx = i % 3 == 0 ? tip : i % 3 == 1 ? width - 1 - tip : width / 2;
        for (Function f : Functions) {
            drawn += ExpectSameAsRaw(e, width, height, 1, i % 4 == 0, f);
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(drawn, 0);
}

TEST(Differential, OnePixelAndEmptyImages) {
    std::mt19937_64 rng(3);
    for (int i = 0; i < 60; ++i) {
        ovantra::Ellipse e = RandomShape(rng);
        const RawEllipse r = Raw(e);
        const EllipseExtent box = MeasureEllipse(r.a, r.b, r.angle);
        e.cx = static_cast<std::int32_t>(rng() % (2 * box.halfWidth + 3)) - box.halfWidth - 1;
        e.cy = static_cast<std::int32_t>(rng() % (2 * box.halfHeight + 3)) - box.halfHeight - 1;
        for (Function f : Functions) {
            ExpectSameAsRaw(e, 1, 1, 0, i % 2 == 0, f);
            for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, 0}}) {
                TestImage empty(w, h, 0, false);
                EXPECT_NO_THROW(DrawLibrary(empty, e, f));
                EXPECT_TRUE(empty.GuardsIntact());
            }
            if (HasFailure()) return;
        }
    }
}

} // namespace
