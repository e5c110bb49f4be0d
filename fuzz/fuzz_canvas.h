// What one fuzzed DrawEllipse call draws into: a bitmap just large enough for the measured box
// plus a margin, filled with one background byte, and an edge table of exactly 2h + 1 entries
// between guard entries (guarded_edges.h).
#pragma once

#include "byte_scan.h"
#include "guarded_edges.h"
#include "raster/raster.h"
#include "raster/row_bitmap.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

class FuzzCanvas {
public:
    static constexpr std::int32_t Margin = 8; // pixels on every side of the box

    FuzzCanvas(EllipseExtent box, std::uint8_t background)
        : box_(box), background_(background),
          bitmap_(2 * (box.halfWidth + Margin) + 1, 2 * (box.halfHeight + Margin) + 1),
          edges_(2 * box.halfHeight + 1) {
        for (std::int32_t y = 0; y < bitmap_.Height(); ++y)
            std::memset(bitmap_.Rows()[y], background, static_cast<std::size_t>(bitmap_.Width()));
    }
    FuzzCanvas(const FuzzCanvas&) = delete;
    FuzzCanvas& operator=(const FuzzCanvas&) = delete;

    const EllipseExtent& Box() const { return box_; }
    std::uint8_t Background() const { return background_; }
    RowTable Rows() { return bitmap_.Rows(); }
    std::int32_t Cx() const { return box_.halfWidth + Margin; }
    std::int32_t Cy() const { return box_.halfHeight + Margin; }

    // Entries 0 ... 2h; entry k belongs to row y = h - k.
    std::int32_t EdgeCount() const { return 2 * box_.halfHeight + 1; }
    std::int32_t* Edges() { return edges_.Data(); }
    std::int32_t Edge(std::int32_t k) const { return edges_[k]; }
    std::vector<std::int32_t> EdgeTable() const { return edges_.Entries(); }

    const std::vector<std::uint8_t>& Pixels() const { return bitmap_.Pixels(); }

    // Pixel (x, y) relative to the centre; anywhere within the box and its margin.
    std::uint8_t Pixel(std::int32_t x, std::int32_t y) const {
        return bitmap_.At(Cx() + x, Cy() + y);
    }

    // The first x in x0 ... x1 whose pixel in row y is not v, or x1 + 1.
    std::int32_t NextOtherThan(std::int32_t y, std::int32_t x0, std::int32_t x1,
                               std::uint8_t v) const {
        if (x1 < x0) return x1 + 1;
        const std::uint8_t* const run = bitmap_.Pixels().data() +
                                        static_cast<std::size_t>(Cy() + y) * bitmap_.Width() +
                                        (Cx() + x0);
        return x0 + static_cast<std::int32_t>(
                        FindByteOtherThan(run, static_cast<std::size_t>(x1 - x0) + 1, v));
    }
    bool RunIs(std::int32_t y, std::int32_t x0, std::int32_t x1, std::uint8_t v) const {
        return NextOtherThan(y, x0, x1, v) == x1 + 1;
    }

    // The first pixel of the whole bitmap that lost the background, row by row.
    std::optional<std::pair<std::int32_t, std::int32_t>> FirstChanged() const {
        for (std::int32_t y = -Cy(); y <= Cy(); ++y) {
            const std::int32_t x = NextOtherThan(y, -Cx(), Cx(), background_);
            if (x <= Cx()) return std::pair{x, y};
        }
        return std::nullopt;
    }

    bool GuardsIntact() { return edges_.GuardsIntact(); }

private:
    EllipseExtent box_;
    std::uint8_t background_;
    RowBitmap bitmap_;
    GuardedEdges edges_;
};
