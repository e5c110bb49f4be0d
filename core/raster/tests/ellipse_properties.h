// Draws one ellipse in every mode and measures what the drawing should satisfy against the true
// curve (testing/shapes): distances to the curve, connectivity, loose ends, XOR toggles, runs per
// row, and writes outside the measured box.
#pragma once

#include "raster/ellipse_setup.h"
#include "raster/raster.h"
#include "raster/row_bitmap.h"
#include "testing/shapes/pixel_set.h"
#include "testing/shapes/row_fit.h"
#include "testing/shapes/true_ellipse.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

namespace ellipse_properties {

using shape_checks::ld;
using shape_checks::TrueEllipse;

// The curve that DrawEllipse means: semi-axes a >= b > 0, the major axis turned by angle radians
// counter-clockwise, y upward. The angle counts in half turns of the double nearest pi, as
// DrawEllipse reduces it: for huge angles that is another angle than exact reduction gives.
// DrawEllipse uses b only squared, so a negative b draws as -b.
inline TrueEllipse DrawnCurve(double a, double b, double angle) {
    return TrueEllipse(a, b, LongDoubleOf(NormaliseAngle(angle)));
}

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
    // The runs of non-zero pixels in row y, left to right.
    std::vector<shape_checks::Run> Runs(std::int32_t y) const {
        std::vector<shape_checks::Run> runs;
        for (std::int32_t x = -box_.halfWidth; x <= box_.halfWidth; ++x) {
            if (Pixel(x, y) == 0) continue;
            if (runs.empty() || runs.back().last != x - 1) {
                runs.push_back({x, x});
            } else {
                runs.back().last = x;
            }
        }
        return runs;
    }
    // Every non-zero pixel of the bitmap, margin included, in row-major order.
    std::vector<shape_checks::Pixel> Drawn() const {
        std::vector<shape_checks::Pixel> pixels;
        for (std::int32_t y = -Cy(); y <= Cy(); ++y)
            for (std::int32_t x = -Cx(); x <= Cx(); ++x)
                if (Pixel(x, y) != 0) pixels.push_back({x, y});
        return pixels;
    }

private:
    const Drawer& draw_;
    EllipseExtent box_;
    RowBitmap bitmap_;
    std::vector<std::int32_t> edges_;
};

// The outline's pixels, the margin's included: a stray one counts against every measure here
// as well as against insideBox.
inline void CheckOutline(const Canvas& c, const TrueEllipse& e, Report& r) {
    const std::vector<shape_checks::Pixel> pixels = c.Drawn();
    r.outline = pixels.size();
    for (const auto& [x, y] : pixels)
        r.outlineDistance = std::max(r.outlineDistance, e.Distance(x, y));
    r.looseEnds = shape_checks::LooseEnds(pixels);
    r.connected = shape_checks::EightConnected(pixels);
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
        if (!runs.empty() && runs.back().last != edge) r.edgesAreFillEnds = false;
        const shape_checks::RowFit fit = shape_checks::FitRow(e, y, runs);
        r.fillOutside = std::max(r.fillOutside, fit.outside);
        r.missedInside = std::max(r.missedInside, fit.missed);
    }
}

inline Report Measure(double a, double b, double angle, const Drawer& draw = DrawEllipse) {
    Report r;
    const EllipseExtent box = MeasureEllipse(a, b, angle);
    r.h = box.halfHeight;
    const TrueEllipse e = DrawnCurve(a, b, angle);

    Canvas outline(box, draw);
    if (outline.Draw(a, b, angle, 1, emSet) != EllipseDrawn) r.drawn = false;
    CheckOutline(outline, e, r);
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
