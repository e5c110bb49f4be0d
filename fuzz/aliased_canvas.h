// A canvas for ellipses too large to give a bitmap of their own at every input: each of the box's
// 2h + 1 rows is the same row of exactly 2w + 1 pixels, and the row table has exactly 2h + 1
// entries. It costs memory in proportion to w + h, not w * h, and AddressSanitizer still reports
// any access outside the box: a column beyond the row or a row beyond the table. What it cannot
// tell is which row a pixel was written to; every row's writes land in the one row.
#pragma once

#include "byte_scan.h"
#include "guarded_edges.h"
#include "raster/raster.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class AliasedCanvas {
public:
    AliasedCanvas(EllipseExtent box, std::uint8_t background)
        : box_(box), background_(background),
          row_(static_cast<std::size_t>(2 * box.halfWidth + 1), background),
          rows_(static_cast<std::size_t>(2 * box.halfHeight + 1), row_.data()),
          edges_(2 * box.halfHeight + 1) {}

    const EllipseExtent& Box() const { return box_; }
    std::uint8_t Background() const { return background_; }
    RowTable Rows() { return rows_.data(); }
    std::int32_t Cx() const { return box_.halfWidth; }
    std::int32_t Cy() const { return box_.halfHeight; }
    GuardedEdges& Edges() { return edges_; }

    // Column x of the shared row, -w ... w.
    std::uint8_t Column(std::int32_t x) const { return row_[static_cast<std::size_t>(Cx() + x)]; }
    bool RowIs(std::uint8_t v) const { return AllBytesAre(row_.data(), row_.size(), v); }

private:
    EllipseExtent box_;
    std::uint8_t background_;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t*> rows_;
    GuardedEdges edges_;
};
