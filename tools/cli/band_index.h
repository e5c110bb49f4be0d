// Which items of a list each band of rows must draw, found once for the whole list from their
// boxes: the producer of bands hands each band only its own items.
#pragma once

#include <ovantra/ovantra.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The rows of the image [0, height) that an item may write, or more, so that no band it reaches
// is left out. Drawing an item into a band that it misses writes nothing, so a band too many
// costs time, never pixels.
struct ItemRows {
    std::int32_t first;
    std::int32_t last; // first > last: the item misses the image
};

// Preconditions for these: the item passed the library's checks (TraceItem, CentreItem), so its
// centre and semi-axes are within their ranges.
template <class T> ItemRows RowsOfItem(const ovantra::ListItem<T>& item, std::int32_t height) {
    // Within its larger semi-axis and a pixel of its centre, and that without setting the
    // ellipse up: few items cross a band's edge, and a band too many costs only time.
    const auto reach = static_cast<std::int64_t>(std::max(item.ellipse.a, item.ellipse.b)) + 2;
    const std::int64_t first = std::max<std::int64_t>(item.ellipse.cy - reach, 0);
    const std::int64_t last =
        std::min<std::int64_t>(std::int64_t{item.ellipse.cy} + reach, std::int64_t{height} - 1);
    if (first > last) return {1, 0};
    return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)};
}

// The same for the centre rule: a filled centre lies within the larger semi-axis of the centre's
// row (and a ring's within half its width more), again without a set-up.
template <class T>
ItemRows RowsOfItem(const ovantra::CentreListItem<T>& item, std::int32_t height) {
    const ovantra::SubpixelEllipse& e = item.ellipse;
    const double reach = std::max(e.a, e.b) + item.width / 2 + 1;
    // The checks keep every pixel the item may fill within the int32 range.
    const auto first = std::max<std::int64_t>(static_cast<std::int64_t>(std::floor(e.cy - reach)), 0);
    const auto last = std::min<std::int64_t>(static_cast<std::int64_t>(std::ceil(e.cy + reach)),
                                             std::int64_t{height} - 1);
    if (first > last) return {1, 0};
    return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)};
}

// The rows of every item, and their mean over the items that meet the image (0 for none).
template <class Item>
std::vector<ItemRows> RowsOfItems(std::span<const Item> items, std::int32_t height,
                                  double& meanRows) {
    std::vector<ItemRows> rows(items.size());
    double sum = 0;
    std::size_t meeting = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        rows[i] = RowsOfItem(items[i], height);
        if (rows[i].first <= rows[i].last) {
            sum += rows[i].last - rows[i].first + 1.0;
            ++meeting;
        }
    }
    meanRows = meeting == 0 ? 0 : sum / static_cast<double>(meeting);
    return rows;
}

// Bands of bandHeight rows from row 0 (the last takes what is left), each with the indices of the
// items that meet it, in list order.
class BandIndex {
public:
    // Preconditions: height > 0, bandHeight > 0. May throw std::bad_alloc (8 bytes for each item
    // in each band it meets).
    BandIndex(std::span<const ItemRows> rows, std::int32_t height, std::int32_t bandHeight)
        : height_(height), bandHeight_(bandHeight),
          bands_(static_cast<std::size_t>((std::int64_t{height} + bandHeight - 1) / bandHeight)),
          start_(bands_ + 1, 0) {
        for (const ItemRows& r : rows)
            if (r.first <= r.last)
                for (std::size_t b = BandOf(r.first); b <= BandOf(r.last); ++b) ++start_[b + 1];
        for (std::size_t b = 0; b < bands_; ++b) start_[b + 1] += start_[b];
        items_.resize(start_[bands_]);
        std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].first <= rows[i].last)
                for (std::size_t b = BandOf(rows[i].first); b <= BandOf(rows[i].last); ++b)
                    items_[next[b]++] = i;
    }

    std::size_t Bands() const { return bands_; }
    std::int32_t FirstRow(std::size_t band) const {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(band) * bandHeight_);
    }
    std::int32_t Rows(std::size_t band) const {
        return static_cast<std::int32_t>(
            std::min<std::int64_t>(bandHeight_, std::int64_t{height_} - FirstRow(band)));
    }
    // The indices of band's items, in list order.
    std::span<const std::size_t> Items(std::size_t band) const {
        return std::span(items_).subspan(start_[band], start_[band + 1] - start_[band]);
    }

private:
    std::size_t BandOf(std::int32_t row) const {
        return static_cast<std::size_t>(row / bandHeight_);
    }

    std::int32_t height_;
    std::int32_t bandHeight_;
    std::size_t bands_;
    std::vector<std::size_t> start_;
    std::vector<std::size_t> items_;
};
