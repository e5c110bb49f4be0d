// Draws one ellipse in every mode and measures what the drawing should satisfy against the true
// curve, computed here from a, b and the angle alone: distances to the curve, connectivity, loose
// ends, XOR toggles, runs per row, and writes outside the measured box.
#pragma once

#include "raster/ellipse_setup.h"
#include "raster/raster.h"
#include "raster/row_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

namespace ellipse_properties {

using ld = long double;

// The s > 0 with (r0 z0 / (s + r0))^2 + (z1 / (s + 1))^2 = 1, by bisection to the last bit.
inline ld ClosestPointParameter(ld r0, ld z0, ld z1, ld g) {
    const ld n0 = r0 * z0;
    ld s0 = z1 - 1, s1 = g < 0 ? 0 : std::hypot(n0, z1) - 1, s = 0;
    for (int i = 0; i < 100000; ++i) {
        s = (s0 + s1) / 2;
        if (s == s0 || s == s1) break;
        const ld r = n0 / (s + r0), q = z1 / (s + 1);
        const ld value = r * r + q * q - 1;
        if (value > 0) {
            s0 = s;
        } else if (value < 0) {
            s1 = s;
        } else {
            break;
        }
    }
    return s;
}

// Distance from (u, v) to the axis-aligned ellipse with semi-axes e0 >= e1 > 0: the foot of the
// perpendicular found from the parameter of the normal line through the point.
inline ld DistanceToAxisEllipse(ld e0, ld e1, ld u, ld v) {
    u = std::fabs(u);
    v = std::fabs(v);
    if (v > 0) {
        if (u == 0) return std::fabs(v - e1);
        const ld z0 = u / e0, z1 = v / e1, g = z0 * z0 + z1 * z1 - 1;
        if (g == 0) return 0;
        const ld r0 = (e0 / e1) * (e0 / e1);
        const ld s = ClosestPointParameter(r0, z0, z1, g);
        const ld d = std::hypot(r0 * u / (s + r0) - u, v / (s + 1) - v);
        // Within a hair of an axis the parameter sits so close to its pole that its last bits
        // decide the foot, or it rounds onto the pole. The distance moves by at most as much as
        // the point, so the axis point's distance plus that offset bounds it, and closely.
        constexpr ld NearAxis = 1e-6L;
        const bool lost = !std::isfinite(d);
        if (!lost && u >= NearAxis && v >= NearAxis) return d;
        ld bound = lost ? std::numeric_limits<ld>::infinity() : d;
        if (lost || v < NearAxis) bound = std::min(bound, DistanceToAxisEllipse(e0, e1, u, 0) + v);
        if (lost || u < NearAxis) bound = std::min(bound, DistanceToAxisEllipse(e0, e1, 0, v) + u);
        return bound;
    }
    const ld numerator = e0 * u, denominator = e0 * e0 - e1 * e1;
    if (numerator < denominator) {
        const ld t = numerator / denominator;
        return std::hypot(e0 * t - u, e1 * std::sqrt(1 - t * t));
    }
    return std::fabs(u - e0);
}

// The ellipse as the caller describes it: semi-axes a >= b > 0, major axis turned by angle
// radians counter-clockwise, y upward. The angle counts in half turns of the double nearest pi,
// as DrawEllipse reduces it: for huge angles that is another angle than exact reduction gives.
// DrawEllipse uses b only squared, so a negative b draws as -b.
struct TrueEllipse {
    ld a, b, sin, cos;
    TrueEllipse(double a_, double b_, double angle)
        : a(a_), b(std::fabs(static_cast<ld>(b_))), sin(std::sin(NormaliseAngle(angle))),
          cos(std::cos(NormaliseAngle(angle))) {}

    ld Distance(ld x, ld y) const {
        return DistanceToAxisEllipse(a, b, x * cos + y * sin, y * cos - x * sin);
    }
    // The chord of row y, left and right; left > right when the row misses the ellipse.
    std::pair<ld, ld> Chord(ld y) const {
        const ld A = b * b * cos * cos + a * a * sin * sin;
        const ld B = (b * b - a * a) * sin * cos;
        const ld d = A - y * y;
        if (d < 0) return {1, -1};
        const ld middle = -B * y / A, half = a * b * std::sqrt(d) / A;
        return {middle - half, middle + half};
    }
};

// What one ellipse's drawings show. Distances are in pixels, from pixel centres.
struct Report {
    bool drawn = true;          // every call returned EllipseDrawn
    bool insideBox = true;      // no pixel outside MeasureEllipse's box, no edge entry past 2h
    std::int32_t h = 0;         // the box's half-height
    std::size_t outline = 0;    // pixels of the emSet outline
    bool connected = true;      // the outline is one 8-connected set
    ld outlineDistance = 0;     // the largest distance of an outline pixel from the curve
    int looseEnds = 0;          // outline pixels with exactly one 8-neighbour on the outline
    std::size_t xorSkipped = 0; // outline pixels that one emXor left unchanged (toggled twice)
    bool xorTwiceRestores = true;
    bool xorOnlyOutline = true;   // emXor changes nothing that emSet does not set
    int fillEmptyRows = 0;        // rows -h ... h that emFill leaves empty
    int fillSplitRows = 0;        // rows with more than one run
    ld fillOutside = 0;           // the farthest filled pixel outside the curve
    ld missedInside = 0;          // the deepest pixel inside the curve left unfilled
    bool edgesAreFillEnds = true; // emEdges recorded each row's right end of the fill
    int bothEmptyRows = 0;        // rows -h ... h that fill then outline leaves empty
    int bothSplitRows = 0;        // ... or in more than one run
};

inline std::ostream& operator<<(std::ostream& os, const Report& r) {
    return os << "drawn=" << r.drawn << " insideBox=" << r.insideBox << " h=" << r.h
              << " outline=" << r.outline << " connected=" << r.connected
              << " outlineDistance=" << static_cast<double>(r.outlineDistance)
              << " looseEnds=" << r.looseEnds << " xorSkipped=" << r.xorSkipped
              << " xorTwiceRestores=" << r.xorTwiceRestores
              << " xorOnlyOutline=" << r.xorOnlyOutline << " fillEmptyRows=" << r.fillEmptyRows
              << " fillSplitRows=" << r.fillSplitRows
              << " fillOutside=" << static_cast<double>(r.fillOutside)
              << " missedInside=" << static_cast<double>(r.missedInside)
              << " edgesAreFillEnds=" << r.edgesAreFillEnds << " bothEmptyRows=" << r.bothEmptyRows
              << " bothSplitRows=" << r.bothSplitRows;
}

// DrawEllipse or a stand-in with its arguments.
using Drawer = std::function<std::int32_t(RowTable, double, double, double, std::int32_t,
                                          std::int32_t, std::int32_t, EllipseMode, std::int32_t*)>;

// A bitmap with a margin of two pixels around the box, the centre in its middle, and an edge
// table with guard entries past 2h.
class Canvas {
public:
    static constexpr int Margin = 2, EdgeGuard = 4;
    Canvas(EllipseExtent box, const Drawer& draw)
        : draw_(draw), box_(box),
          bitmap_(2 * (box.halfWidth + Margin) + 1, 2 * (box.halfHeight + Margin) + 1),
          edges_(static_cast<std::size_t>(2 * box.halfHeight + 1 + EdgeGuard), NoEdge) {}
    RowBitmap& Bitmap() { return bitmap_; }
    std::int32_t* Edges() { return edges_.data(); }
    std::int32_t Edge(std::int32_t k) const { return edges_[static_cast<std::size_t>(k)]; }
    std::int32_t Cx() const { return box_.halfWidth + Margin; }
    std::int32_t Cy() const { return box_.halfHeight + Margin; }
    std::uint8_t Pixel(std::int32_t x, std::int32_t y) const {
        return bitmap_.At(Cx() + x, Cy() + y);
    }
    std::int32_t Draw(double a, double b, double angle, int colour, EllipseMode mode) {
        return draw_(bitmap_.Rows(), a, b, angle, Cx(), Cy(), colour, mode, Edges());
    }
    // Nothing non-zero outside the box, and the guard entries still NoEdge.
    bool Confined() const {
        for (std::int32_t y = -Cy(); y <= Cy(); ++y)
            for (std::int32_t x = -Cx(); x <= Cx(); ++x)
                if ((std::abs(x) > box_.halfWidth || std::abs(y) > box_.halfHeight) &&
                    Pixel(x, y) != 0)
                    return false;
        for (std::size_t k = static_cast<std::size_t>(2 * box_.halfHeight + 1); k < edges_.size();
             ++k)
            if (edges_[k] != NoEdge) return false;
        return true;
    }
    // The runs of non-zero pixels in row y, as (first, last).
    std::vector<std::pair<std::int32_t, std::int32_t>> Runs(std::int32_t y) const {
        std::vector<std::pair<std::int32_t, std::int32_t>> runs;
        for (std::int32_t x = -box_.halfWidth; x <= box_.halfWidth; ++x) {
            if (Pixel(x, y) == 0) continue;
            if (runs.empty() || runs.back().second != x - 1) {
                runs.push_back({x, x});
            } else {
                runs.back().second = x;
            }
        }
        return runs;
    }

private:
    const Drawer& draw_;
    EllipseExtent box_;
    RowBitmap bitmap_;
    std::vector<std::int32_t> edges_;
};

inline void CheckOutline(const Canvas& c, const TrueEllipse& e, const EllipseExtent& box,
                         Report& r) {
    std::vector<std::pair<std::int32_t, std::int32_t>> pixels;
    for (std::int32_t y = -box.halfHeight; y <= box.halfHeight; ++y)
        for (std::int32_t x = -box.halfWidth; x <= box.halfWidth; ++x)
            if (c.Pixel(x, y) != 0) pixels.push_back({x, y});
    r.outline = pixels.size();
    auto on = [&](std::int32_t x, std::int32_t y) {
        return std::abs(x) <= box.halfWidth + Canvas::Margin &&
               std::abs(y) <= box.halfHeight + Canvas::Margin && c.Pixel(x, y) != 0;
    };
    for (const auto& [x, y] : pixels) {
        r.outlineDistance = std::max(r.outlineDistance, e.Distance(x, y));
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx != 0 || dy != 0) && on(x + dx, y + dy)) ++neighbours;
        if (neighbours == 1) ++r.looseEnds;
    }
    // Flood the 8-neighbourhood from the first pixel.
    if (pixels.empty()) return;
    std::vector<std::pair<std::int32_t, std::int32_t>> todo{pixels.front()};
    std::vector<bool> seen(pixels.size());
    auto index = [&](std::int32_t x, std::int32_t y) {
        const auto it = std::lower_bound(
            pixels.begin(), pixels.end(), std::pair{x, y}, [](const auto& p, const auto& q) {
                return p.second != q.second ? p.second < q.second : p.first < q.first;
            });
        return static_cast<std::size_t>(it - pixels.begin());
    };
    seen[0] = true;
    std::size_t reached = 1;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!on(x + dx, y + dy)) continue;
                const std::size_t i = index(x + dx, y + dy);
                if (i < pixels.size() && !seen[i]) {
                    seen[i] = true;
                    ++reached;
                    todo.push_back({x + dx, y + dy});
                }
            }
    }
    r.connected = reached == pixels.size();
}

inline void CheckXor(double a, double b, double angle, const Canvas& outline,
                     const EllipseExtent& box, const Drawer& draw, Report& r) {
    Canvas c(box, draw);
    RowBitmap& bitmap = c.Bitmap();
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            bitmap.At(x, y) = static_cast<std::uint8_t>(x * 7 + y * 13);
    const std::vector<std::uint8_t> before = bitmap.Pixels();
    constexpr std::uint8_t Colour = 0xA5;
    if (c.Draw(a, b, angle, Colour, emXor) != EllipseDrawn) r.drawn = false;
    for (std::int32_t y = -c.Cy(); y <= c.Cy(); ++y)
        for (std::int32_t x = -c.Cx(); x <= c.Cx(); ++x) {
            const std::uint8_t old = before[static_cast<std::size_t>(c.Cy() + y) * bitmap.Width() +
                                            static_cast<std::size_t>(c.Cx() + x)];
            const bool set = outline.Pixel(x, y) != 0;
            if (set && c.Pixel(x, y) != (old ^ Colour)) ++r.xorSkipped;
            if (!set && c.Pixel(x, y) != old) r.xorOnlyOutline = false;
        }
    if (c.Draw(a, b, angle, Colour, emXor) != EllipseDrawn) r.drawn = false;
    r.xorTwiceRestores = bitmap.Pixels() == before;
}

inline void CheckFill(const Canvas& fill, const Canvas& edges, const TrueEllipse& e,
                      const EllipseExtent& box, Report& r) {
    const std::int32_t h = box.halfHeight;
    for (std::int32_t y = -h; y <= h; ++y) {
        const auto runs = fill.Runs(y);
        if (runs.empty()) ++r.fillEmptyRows;
        if (runs.size() > 1) ++r.fillSplitRows;
        const std::int32_t edge = edges.Edge(h - y);
        if (!runs.empty() && runs.back().second != edge) r.edgesAreFillEnds = false;
        // Filled pixels beyond the chord, and unfilled ones within it.
        const auto [left, right] = e.Chord(y);
        for (const auto& [first, last] : runs)
            for (std::int32_t x = first; x <= last; ++x)
                if (x < left || x > right)
                    r.fillOutside = std::max(r.fillOutside, e.Distance(x, y));
        if (left <= right) {
            const auto from = static_cast<std::int32_t>(std::ceil(left));
            const auto to = static_cast<std::int32_t>(std::floor(right));
            for (std::int32_t x = from; x <= to; ++x)
                if (fill.Pixel(x, y) == 0)
                    r.missedInside = std::max(r.missedInside, e.Distance(x, y));
        }
    }
}

inline Report Measure(double a, double b, double angle, const Drawer& draw = DrawEllipse) {
    Report r;
    const EllipseExtent box = MeasureEllipse(a, b, angle);
    r.h = box.halfHeight;
    const TrueEllipse e(a, b, angle);

    Canvas outline(box, draw);
    if (outline.Draw(a, b, angle, 1, emSet) != EllipseDrawn) r.drawn = false;
    CheckOutline(outline, e, box, r);
    CheckXor(a, b, angle, outline, box, draw, r);

    Canvas fill(box, draw), edges(box, draw), both(box, draw);
    if (fill.Draw(a, b, angle, 1, emFill) != EllipseDrawn) r.drawn = false;
    if (edges.Draw(a, b, angle, 1, emEdges) != EllipseDrawn) r.drawn = false;
    CheckFill(fill, edges, e, box, r);
    if (both.Draw(a, b, angle, 1, emFill) != EllipseDrawn) r.drawn = false;
    if (both.Draw(a, b, angle, 2, emSet) != EllipseDrawn) r.drawn = false;
    for (std::int32_t y = -box.halfHeight; y <= box.halfHeight; ++y) {
        const std::size_t runs = both.Runs(y).size();
        if (runs == 0) ++r.bothEmptyRows;
        if (runs > 1) ++r.bothSplitRows;
    }
    r.insideBox = outline.Confined() && fill.Confined() && edges.Confined() && both.Confined();
    return r;
}

} // namespace ellipse_properties
