/*
 * Sorts a list's items into horizontal bands of an image in two phases. Each Place overload culls
 * an item against the whole image and stores its first and last band in the item's own slot of
 * reach_. Sort then turns those slots into start_ and items_, which Begin and End index, so it
 * must follow the placing.
 */
#include "band_plan.h"

#include "placement.h"

#include <algorithm>

namespace ovantra::detail {

// Rounds the band count up, in 64 bits so the sum cannot overflow: 100 rows in bands of 32 give
// 131 / 32 = 4.
BandPlan::BandPlan(std::int32_t width, std::int32_t height, std::int32_t bandHeight,
                   std::size_t items)
    : width_(width), height_(height), bandHeight_(bandHeight),
      bands_(static_cast<std::size_t>((std::int64_t{height} + bandHeight - 1) / bandHeight)),
      reach_(items) {}

std::int32_t BandPlan::Rows(std::size_t band) const {
    return std::min(bandHeight_, height_ - FirstRow(band));
}

BandPlan::Reach BandPlan::BandsOf(std::int64_t cx, std::int64_t cy, std::int64_t w,
                                  std::int64_t h) const {
    // The test of Place, against the whole image; a band is a view of some of its rows.
    if (cx + w < 0 || cx - w >= width_ || cy + h < 0 || cy - h >= height_) return {1, 0};
    // Clamping to the image's rows keeps both quotients valid band indices.
    const std::int64_t top = std::max<std::int64_t>(0, cy - h);
    const std::int64_t bottom = std::min<std::int64_t>(height_ - 1, cy + h);
    return {static_cast<std::int32_t>(top / bandHeight_),
            static_cast<std::int32_t>(bottom / bandHeight_)};
}

void BandPlan::Place(std::size_t i, const Ellipse& e) {
    const Oriented o = Orient(e);
    const std::int64_t reach = static_cast<std::int64_t>(o.a) + 1;
    Reach r = BandsOf(o.cx, o.cy, reach, reach);
    // One band or none from the wider box is already final; only a span of several can shrink.
    if (r.first < r.last) {
        const EllipseGeometry g = SetUp(o);
        r = BandsOf(o.cx, o.cy, g.w, g.h);
    }
    reach_[i] = r;
}

void BandPlan::Place(std::size_t i, const Box& box) {
    if (box.x0 > box.x1 || box.x1 < 0 || box.x0 >= width_ || box.y1 < 0 || box.y0 >= height_) {
        reach_[i] = {1, 0};
        return;
    }
    const std::int64_t top = std::max<std::int64_t>(0, box.y0);
    const std::int64_t bottom = std::min<std::int64_t>(height_ - 1, box.y1);
    reach_[i] = {static_cast<std::int32_t>(top / bandHeight_),
                 static_cast<std::int32_t>(bottom / bandHeight_)};
}

void BandPlan::Sort() {
    // A counting sort: each band's count, their running sums as starts, then the items in list
    // order into their bands' places.
    start_.assign(bands_ + 1, 0);
    for (const Reach& r : reach_)
        for (std::int32_t b = r.first; b <= r.last; ++b) ++start_[static_cast<std::size_t>(b) + 1];
    // Counts 2, 0, 3, stored one place up as 0, 2, 0, 3, become starts 0, 2, 2, 5.
    for (std::size_t b = 0; b < bands_; ++b) start_[b + 1] += start_[b];
    items_.resize(start_[bands_]);
    // Advances copies of the starts, since Begin and End still need start_ intact.
    std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < reach_.size(); ++i)
        for (std::int32_t b = reach_[i].first; b <= reach_[i].last; ++b)
            items_[next[static_cast<std::size_t>(b)]++] = i;
}

} // namespace ovantra::detail
