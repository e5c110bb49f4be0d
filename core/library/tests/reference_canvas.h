// The raw routine's view of an image: a row table for a bitmap large enough for the whole
// ellipse, listing the image's rows bottom first, so that DrawEllipse draws exactly what the
// library is to draw, unclipped. Only the rows that cross the image get pixels of their own;
// all other rows share one scratch row, so that a huge ellipse costs memory for the image's
// rows alone.
#pragma once

#include "test_image.h"

#include "raster/raster.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ovantra_test {

class ReferenceCanvas {
public:
    static constexpr std::int32_t Margin = 2;

    // The ellipse centred on image pixel (cx, cy), writing within +-box of it; the image
    // window is width x height pixels, initialised with Background.
    ReferenceCanvas(std::int64_t cx, std::int64_t cy, EllipseExtent box, std::int32_t width,
                    std::int32_t height)
        : cx_(cx), cy_(cy), w_(box.halfWidth + Margin), h_(box.halfHeight + Margin), width_(width),
          height_(height) {
        const std::size_t rowBytes = 2 * static_cast<std::size_t>(w_) + 1;
        scratch_.assign(rowBytes, 0);
        rows_.resize(2 * static_cast<std::size_t>(h_) + 1);
        for (std::int64_t r = 0; r < static_cast<std::int64_t>(rows_.size()); ++r) {
            const std::int64_t py = cy_ - (r - h_); // table entry r is ellipse row r - h
            std::uint8_t* row = scratch_.data();
            if (py >= 0 && py < height_) {
                own_.emplace_back(rowBytes, 0);
                row = own_.back().data();
                // Columns c land on image pixels cx + c - w.
                const std::int64_t first = std::max<std::int64_t>(0, cx_ - w_);
                const std::int64_t last = std::min<std::int64_t>(width_ - 1, cx_ + w_);
                for (std::int64_t px = first; px <= last; ++px)
                    row[px - cx_ + w_] = Background(px, py);
            }
            rows_[static_cast<std::size_t>(r)] = row;
        }
    }

    RowTable Rows() { return rows_.data(); }
    std::int32_t Cx() const { return w_; }
    std::int32_t Cy() const { return h_; }

    // The pixel that lands on image pixel (x, y), inside the window.
    std::uint8_t Pixel(std::int32_t x, std::int32_t y) const {
        const std::int64_t r = (cy_ - y) + h_;
        if (r < 0 || r >= static_cast<std::int64_t>(rows_.size())) return Background(x, y);
        const std::int64_t c = (x - cx_) + w_;
        if (c < 0 || c > 2 * static_cast<std::int64_t>(w_)) return Background(x, y);
        return rows_[static_cast<std::size_t>(r)][c];
    }

    // Sets a pixel of the image window, for references drawn in part by other means.
    void Set(std::int32_t x, std::int32_t y, std::uint8_t value) {
        rows_[static_cast<std::size_t>((cy_ - y) + h_)][(x - cx_) + w_] = value;
    }

private:
    std::int64_t cx_, cy_;
    std::int32_t w_, h_;
    std::int32_t width_, height_;
    std::vector<std::uint8_t> scratch_;
    std::vector<std::vector<std::uint8_t>> own_;
    std::vector<std::uint8_t*> rows_;
};

} // namespace ovantra_test
