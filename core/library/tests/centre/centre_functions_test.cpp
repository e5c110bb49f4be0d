// The centre rule's functions held to their definitions through the fill: the outline is the
// fill's boundary and the ring the difference of two fills, every pixel written once (XOR twice
// restores); FillSpans, Bounds and clipped drawing agree with each other; every pixel type,
// layout and op draws the same positions; the arguments are checked.
#include "centre_canvas.h"

#include <ovantra/ovantra.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using centre_test::Canvas;
using Pixel = std::pair<std::int64_t, std::int64_t>; // (y, x)

// Both ends of a span are included, so x0 = x1 gives one pixel. The row comes first in each pair,
// so the set is ordered by row and its first and last elements give the top and bottom rows.
// Overlapping spans would merge here unnoticed.
std::set<Pixel> SpansToSet(const std::vector<ovantra::Span>& spans) {
    std::set<Pixel> set;
    for (const ovantra::Span& s : spans)
        for (std::int64_t x = s.x0; x <= s.x1; ++x) set.insert({s.y, x});
    return set;
}

// The pixels of a canvas that hold value, shifted by (dx, dy) into the ellipse's coordinates.
std::set<Pixel> Drawn(Canvas& canvas, std::uint8_t value, std::int64_t dx = 0,
                      std::int64_t dy = 0) {
    std::set<Pixel> set;
    for (std::int32_t y = 0; y < canvas.Height(); ++y)
        for (std::int32_t x = 0; x < canvas.Width(); ++x)
            if (canvas.At(x, y) == value) set.insert({y + dy, x + dx});
    return set;
}

// The centre falls in 30 to 40 by 25 to 35, with a random fraction. About a quarter of the
// ellipses are thin, b being at most a twentieth of a, and the angle's range of 7 radians covers
// more than a full turn.
ovantra::SubpixelEllipse RandomEllipse(std::mt19937_64& random, double maxAxis) {
    std::uniform_real_distribution<double> axis(0, maxAxis), unit(0, 1);
    const double a = axis(random);
    const double b = random() % 4 == 0 ? a * unit(random) * 0.05 : axis(random);
    return {30 + 10 * unit(random), 25 + 10 * unit(random), a, b, 7 * unit(random) - 3.5};
}

TEST(CentreFunctions, OutlineIsTheFillsBoundaryWrittenOnce) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 300; ++i) {
        const ovantra::SubpixelEllipse e = RandomEllipse(random, 28);
        const std::set<Pixel> fill = SpansToSet(ovantra::FillSpans(e));
        std::set<Pixel> boundary;
        // A filled pixel is on the boundary when one of its four side neighbours is not filled;
        // diagonal neighbours do not count. In a filled 3 by 3 block that is all but the middle
        // pixel.
        for (const Pixel& p : fill)
            for (const Pixel& n : {Pixel{p.first - 1, p.second}, Pixel{p.first + 1, p.second},
                                   Pixel{p.first, p.second - 1}, Pixel{p.first, p.second + 1}})
                if (!fill.count(n)) boundary.insert(p);
        Canvas canvas(80, 70);
        ovantra::OutlineXor(canvas.Ref(), e, 1); // a pixel written twice would read 0
        ASSERT_EQ(Drawn(canvas, 1), boundary) << e.cx << " " << e.cy << " " << e.a << " " << e.b;
        ovantra::OutlineXor(canvas.Ref(), e, 1);
        ASSERT_TRUE(Drawn(canvas, 1).empty());
        ASSERT_TRUE(canvas.GuardsIntact());
    }
}

TEST(CentreFunctions, RingIsTheDifferenceOfTwoFills) {
    std::mt19937_64 random(4);
    for (int i = 0; i < 300; ++i) {
        ovantra::SubpixelEllipse e = RandomEllipse(random, 24);
        const double width = std::uniform_real_distribution<double>(0.05, 8)(random);
        const std::set<Pixel> outer = SpansToSet(ovantra::FillSpans(ovantra::SubpixelEllipse{
            e.cx, e.cy, e.a + width / 2, e.b + width / 2, e.angle}));
        std::set<Pixel> ring = outer;
        // The ring reaches width / 2 to either side of the curve. With a = 10, b = 3 and width 8
        // the outer ellipse is 14 by 7, but the inner b would be -1, so there is no hole and the
        // ring is the whole outer fill.
        if (e.a - width / 2 > 0 && e.b - width / 2 > 0)
            for (const Pixel& p : SpansToSet(ovantra::FillSpans(ovantra::SubpixelEllipse{
                     e.cx, e.cy, e.a - width / 2, e.b - width / 2, e.angle})))
                ring.erase(p);
        Canvas canvas(80, 70);
        // On a zeroed canvas XOR exposes double writes: a pixel hit twice returns to 0 and goes
        // missing from the comparison.
        ovantra::Ring(canvas.Ref(), e, width, 1, ovantra::Op::Xor);
        ASSERT_EQ(Drawn(canvas, 1), ring);
        // At most two runs per row.
        for (std::int32_t y = 0; y < 70; ++y) {
            int runs = 0;
            // Counts the starts of runs: a drawn pixel in column 0, or one whose left neighbour is
            // not drawn.
            for (std::int32_t x = 0; x < 80; ++x)
                runs += canvas.At(x, y) == 1 && (x == 0 || canvas.At(x - 1, y) != 1);
            ASSERT_LE(runs, 2);
        }
        ovantra::Ring(canvas.Ref(), e, width, 1, ovantra::Op::Xor);
        ASSERT_TRUE(Drawn(canvas, 1).empty());
        ASSERT_TRUE(canvas.GuardsIntact());
    }
}

// Every window of the plane shows the part of the unclipped fill, outline and ring that falls in
// it, whatever the placement, and Bounds is the box of the fill.
TEST(CentreFunctions, ClippedDrawingShowsTheUnclippedShapeAndBoundsItsBox) {
    std::mt19937_64 random(6);
    for (int i = 0; i < 200; ++i) {
        const ovantra::SubpixelEllipse e = RandomEllipse(random, 40);
        const std::set<Pixel> fill = SpansToSet(ovantra::FillSpans(e));
        const ovantra::Box box = ovantra::Bounds(e);
        if (fill.empty()) {
            // An empty fill has this one fixed box, whatever the ellipse's centre.
            EXPECT_TRUE(box.x0 == 0 && box.y0 == 0 && box.x1 == -1 && box.y1 == -1);
        } else {
            // The set is sorted by row, so its ends give y0 and y1 directly, but the extreme
            // columns can be in any row and need a scan.
            std::int64_t x0 = INT64_MAX, x1 = INT64_MIN;
            for (const Pixel& p : fill) x0 = std::min(x0, p.second), x1 = std::max(x1, p.second);
            EXPECT_EQ(box.y0, fill.begin()->first);
            EXPECT_EQ(box.y1, fill.rbegin()->first);
            EXPECT_EQ(box.x0, x0);
            EXPECT_EQ(box.x1, x1);
        }
        for (int w = 0; w < 6; ++w) {
            // A window of 24 x 20 image pixels somewhere across the ellipse: the ellipse moves
            // by whole pixels (exactly, these centres being small), the image stays put.
            const std::int64_t ox = static_cast<std::int64_t>(random() % 90) - 25;
            const std::int64_t oy = static_cast<std::int64_t>(random() % 80) - 25;
            // Plane pixel (ox, oy) becomes image pixel (0, 0). Drawn adds the same offsets back,
            // so its sets compare directly with the unclipped fill.
            ovantra::SubpixelEllipse moved = e;
            moved.cx -= static_cast<double>(ox);
            moved.cy -= static_cast<double>(oy);
            Canvas canvas(24, 20);
            ovantra::FillOutlined(canvas.Ref(), moved, 1, 2);
            std::set<Pixel> expected;
            for (const Pixel& p : fill)
                if (p.first >= oy && p.first < oy + 20 && p.second >= ox && p.second < ox + 24)
                    expected.insert(p);
            // The fill's pixels are split between value 1 inside and value 2 on the edge, so only
            // the union of the two can equal the expected set.
            std::set<Pixel> drawn = Drawn(canvas, 1, ox, oy);
            for (const Pixel& p : Drawn(canvas, 2, ox, oy)) drawn.insert(p);
            ASSERT_EQ(drawn, expected);
            ASSERT_TRUE(canvas.GuardsIntact());
            Canvas outline(24, 20);
            ovantra::Outline(outline.Ref(), moved, 2);
            ASSERT_EQ(Drawn(outline, 2, ox, oy), Drawn(canvas, 2, ox, oy));
        }
    }
}

// A huge ellipse through a small image draws its visible rows; one wholly outside draws nothing.
TEST(CentreFunctions, HugeEllipsesThroughSmallImages) {
    Canvas canvas(32, 24);
    // Column 0 is 1048000.25 pixels right of the centre, less than the semi-axis of 1048576, so
    // the shape covers it while its spans begin far to the left of the image.
    const ovantra::SubpixelEllipse huge{-1048000.25, 12.5, 1048576, 900000, 0.01};
    ovantra::Fill(canvas.Ref(), huge, 1);
    EXPECT_TRUE(canvas.GuardsIntact());
    std::set<Pixel> expected;
    // FillSpans knows nothing of the image, so the expected set is clipped by hand. Unclipped, a
    // single row near the centre would add some two million pixels.
    for (const ovantra::Span& s : ovantra::FillSpans(huge))
        if (s.y >= 0 && s.y < 24)
            for (std::int64_t x = std::max<std::int64_t>(s.x0, 0);
                 x <= std::min<std::int64_t>(s.x1, 31); ++x)
                expected.insert({s.y, x});
    EXPECT_EQ(Drawn(canvas, 1), expected);
    // Without this, the comparison above would also pass if neither side held a pixel.
    EXPECT_FALSE(expected.empty());
    Canvas outside(32, 24);
    // These coordinates still fit in int32 with the radius added, so the call must be accepted and
    // draw nothing, not throw.
    ovantra::Fill(outside.Ref(), ovantra::SubpixelEllipse{2e9, -2e9, 1000, 1000, 0}, 1);
    EXPECT_TRUE(Drawn(outside, 1).empty());
}

// Draws e in an image of T and returns the positions that hold the full colour. The numbering of
// kind, 0 to 3 for Fill, Outline, Ring and Draw, must match that of the calling test, as must the
// ring's width of 2.5.
template <class T> std::set<Pixel> DrawnAs(const ovantra::SubpixelEllipse& e, int kind) {
    // Three channels, interleaved, rows bottom up: the least friendly layout.
    const std::int32_t w = 40, h = 30;
    std::vector<T> pixels(static_cast<std::size_t>(w) * h * 3, T(0));
    // Row 0 is the last in memory and the stride, counted in elements of T, is -120. Row 0 starts
    // at element 29 * 120 = 3480 and row 29 at element 0.
    const ovantra::BasicImageRef<T> image{pixels.data() + static_cast<std::ptrdiff_t>(h - 1) * w * 3,
                                          w, h, -w * 3, 3, 3, 1};
    // Three different values, so that swapped channels show up as a wrong pixel.
    const ovantra::BasicColour<T> c(T(1), T(2), T(3));
    if (kind == 0) ovantra::Fill(image, e, c);
    if (kind == 1) ovantra::Outline(image, e, c);
    if (kind == 2) ovantra::Ring(image, e, 2.5, c);
    if (kind == 3) ovantra::Draw(image, e, ovantra::BasicPaint<T>{c, std::nullopt});
    std::set<Pixel> set;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const T* p = image.pixels + y * image.stride + x * 3;
            // A pixel with only some channels written, or written wrongly, adds (-1, -1). No
            // canvas position has that value, so the caller's comparison fails.
            if (p[0] == T(1) && p[1] == T(2) && p[2] == T(3)) set.insert({y, x});
            else if (p[0] != T(0) || p[1] != T(0) || p[2] != T(0)) set.insert({-1, -1});
        }
    return set;
}

TEST(CentreFunctions, EveryPixelTypeDrawsTheSamePositions) {
    std::mt19937_64 random(8);
    for (int i = 0; i < 40; ++i) {
        ovantra::SubpixelEllipse e = RandomEllipse(random, 22);
        // Moves the centre to 18 to 28 by 15 to 25 in a 40 by 30 image, so that with semi-axes up
        // to 22 some shapes cross the border and clipping is compared too.
        e.cx -= 12;
        e.cy -= 10;
        for (int kind = 0; kind < 4; ++kind) {
            Canvas canvas(40, 30);
            if (kind == 0) ovantra::Fill(canvas.Ref(), e, 1);
            if (kind == 1) ovantra::Outline(canvas.Ref(), e, 1);
            if (kind == 2) ovantra::Ring(canvas.Ref(), e, 2.5, 1);
            if (kind == 3) ovantra::Draw(canvas.Ref(), e, ovantra::Paint{1});
            // The one-channel byte image, stored top down, is the reference for the other types.
            const std::set<Pixel> bytes = Drawn(canvas, 1);
            EXPECT_EQ(DrawnAs<std::int8_t>(e, kind), bytes);
            EXPECT_EQ(DrawnAs<std::uint16_t>(e, kind), bytes);
            EXPECT_EQ(DrawnAs<std::int32_t>(e, kind), bytes);
            EXPECT_EQ(DrawnAs<std::uint64_t>(e, kind), bytes);
            EXPECT_EQ(DrawnAs<float>(e, kind), bytes);
            EXPECT_EQ(DrawnAs<double>(e, kind), bytes);
        }
    }
}

TEST(CentreFunctions, OpsAndPaintFollowTheirRules) {
    const ovantra::SubpixelEllipse e{20.3, 15.7, 12.5, 7.25, 0.6};
    Canvas a(40, 32), b(40, 32);
    // Both canvases start from the same varied background. The cast wraps modulo 256: at (39, 31)
    // the sum is 304, stored as 48.
    for (std::int32_t y = 0; y < 32; ++y)
        for (std::int32_t x = 0; x < 40; ++x) a.At(x, y) = b.At(x, y) = static_cast<std::uint8_t>(x * 7 + y);
    // Draw's order: fill and outline, then orFill (0x80), then the XOR outline (0x40).
    ovantra::Draw(a.Ref(), e, ovantra::Paint{3, 9, 0x40, 0x80});
    // The same steps as separate calls. A pixel left at 3 by this call ends as 3 | 0x80 = 0x83; an
    // outline pixel left at 9 ends as (9 | 0x80) ^ 0x40 = 0xC9.
    ovantra::FillOutlined(b.Ref(), e, 3, 9);
    ovantra::Fill(b.Ref(), e, 0x80, ovantra::Op::Or);
    ovantra::OutlineXor(b.Ref(), e, 0x40);
    for (std::int32_t y = 0; y < 32; ++y)
        for (std::int32_t x = 0; x < 40; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y));
    // XOR twice restores, for the fill and the filled outline too.
    Canvas c(40, 32);
    // Each call is made twice with equal arguments, and XOR does not depend on order, so the
    // nested pairs must cancel and leave all 1280 pixels at 0.
    ovantra::Fill(c.Ref(), e, 0x5A, ovantra::Op::Xor);
    ovantra::FillOutlined(c.Ref(), e, 0x11, 0x22, ovantra::Op::Xor);
    ovantra::FillOutlined(c.Ref(), e, 0x11, 0x22, ovantra::Op::Xor);
    ovantra::Fill(c.Ref(), e, 0x5A, ovantra::Op::Xor);
    EXPECT_TRUE(Drawn(c, 0).size() == 40u * 32u);
}

TEST(CentreFunctions, ZeroSemiAxisDrawsNothing) {
    for (const ovantra::SubpixelEllipse& e :
         {ovantra::SubpixelEllipse{10, 10, 5, 0, 0}, ovantra::SubpixelEllipse{10, 10, 0, 5, 1},
          ovantra::SubpixelEllipse{10, 10, 0, 0, 0}}) {
        Canvas canvas(20, 20);
        ovantra::FillOutlined(canvas.Ref(), e, 1, 2);
        EXPECT_TRUE(Drawn(canvas, 0).size() == 400u);
        EXPECT_TRUE(ovantra::FillSpans(e).empty());
        const ovantra::Box box = ovantra::Bounds(e);
        EXPECT_GT(box.x0, box.x1);
    }
    // The ring of a zero semi-axis is the outer ellipse alone.
    Canvas ring(20, 20), fill(20, 20);
    // The outer semi-axes are 6 + 1 and 0 + 1, and the inner b would be -1, so nothing is cut out
    // and the ring must equal the 7 by 1 fill.
    ovantra::Ring(ring.Ref(), ovantra::SubpixelEllipse{10, 10, 6, 0, 0.2}, 2, 1);
    ovantra::Fill(fill.Ref(), ovantra::SubpixelEllipse{10, 10, 7, 1, 0.2}, 1);
    EXPECT_EQ(Drawn(ring, 1), Drawn(fill, 1));
}

TEST(CentreFunctions, ArgumentsAreChecked) {
    std::uint8_t pixels[64] = {};
    const ovantra::ImageRef image{pixels, 8, 8, 8};
    const double inf = INFINITY, nan = NAN;
    // Besides NaN, infinity, a negative and an oversized semi-axis, these hold centres whose reach
    // leaves int32. In the last one a lies along x and the true height is small, yet it must be
    // refused: 2147483000 + 1000 exceeds 2147483647, so the larger semi-axis counts in both
    // directions.
    const ovantra::SubpixelEllipse bad[] = {
        {nan, 0, 1, 1, 0},         {0, inf, 1, 1, 0},     {0, 0, -1, 1, 0},
        {0, 0, 1, 2e6, 0},         {0, 0, 1, 1, nan},     {2147483647.5, 0, 1, 1, 0},
        {-2147483648.0, 0, 1, 1, 0}, {0, 2147483000.0, 1000, 1, 0}};
    for (const ovantra::SubpixelEllipse& e : bad) {
        EXPECT_THROW(ovantra::Fill(image, e, 1), ovantra::Error);
        EXPECT_THROW(ovantra::Bounds(e), ovantra::Error);
        EXPECT_THROW(ovantra::FillSpans(e), ovantra::Error);
        EXPECT_THROW(ovantra::Ring(image, e, 1, 1), ovantra::Error);
    }
    // A valid ellipse, so that in the calls below only the other argument can be the cause of the
    // error. Ring's width of 4e6, for one, would make the outer semi-axes 2000002.
    const ovantra::SubpixelEllipse e{4, 4, 2, 2, 0};
    EXPECT_THROW(ovantra::Ring(image, e, 0, 1), ovantra::Error);
    EXPECT_THROW(ovantra::Ring(image, e, nan, 1), ovantra::Error);
    EXPECT_THROW(ovantra::Ring(image, e, 4e6, 1), ovantra::Error);
    float floats[64] = {};
    // XOR works on bits, so a floating-point image must be refused.
    EXPECT_THROW(ovantra::OutlineXor(ovantra::BasicImageRef<float>{floats, 8, 8, 8}, e, 1.f),
                 ovantra::Error);
    // Two channel values do not fit an image of one channel.
    EXPECT_THROW(ovantra::Fill(image, e, ovantra::Colour(1, 2)), ovantra::Error);
    // Every call on this image so far had to throw, so an altered byte would mean that drawing
    // began before the arguments were checked.
    for (std::uint8_t p : pixels) EXPECT_EQ(p, 0);
    // The limits themselves pass: the extreme pixels are int32's.
    EXPECT_NO_THROW(ovantra::FillSpans(ovantra::SubpixelEllipse{-2147483643.0, 2147483642.5, 5, 5, 0}));
    // A braced list is still an Ellipse, drawn by the trace.
    EXPECT_THROW(ovantra::Fill(image, {4, 4, 0.25, 2, 0}, 1), ovantra::Error);
}

// The pixel-centre area is unbiased and its centroid follows a sub-pixel centre.
TEST(CentreFunctions, AreaAndCentroidAreUnbiasedAtSmallSizes) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    double ratio = 0, centroidError = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        // Both semi-axes are at least 2, so each ellipse contains some pixel centre and count, a
        // divisor below, is not 0.
        const double a = 5, b = 2 + 3 * unit(random);
        const ovantra::SubpixelEllipse e{100 + unit(random), 100 + unit(random), a, b,
                                         6.3 * unit(random)};
        double count = 0, sx = 0, sy = 0;
        for (const ovantra::Span& s : ovantra::FillSpans(e))
            for (std::int64_t x = s.x0; x <= s.x1; ++x) count += 1, sx += x, sy += s.y;
        // Pixels counted over the true area, which for b = 2 is about 31.4. Ratios above and below
        // 1 cancel in the mean, so this tests for bias, not for the error of a single ellipse.
        ratio += count / (M_PI * a * b);
        // Distances have no sign and cannot cancel, so this mean bounds the typical error of the
        // centroid, in pixels.
        centroidError += std::hypot(sx / count - e.cx, sy / count - e.cy);
    }
    EXPECT_NEAR(ratio / n, 1.0, 0.03);
    EXPECT_LT(centroidError / n, 0.15);
}

} // namespace
