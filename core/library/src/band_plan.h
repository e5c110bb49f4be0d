// Which items of a list each band of rows must draw, found once for the whole list.
//
// An item goes to the bands that the box of its trace meets, the box that Bounds gives and that
// the drawing itself culls with (Place): a band it leaves out is one on which drawing the item
// would write nothing. Most items lie within one band, which a bound from a alone shows
// (SurelyOutside's: the box is never wider than a rounded); only the others pay for a set-up
// here, as each band will again when it draws them.
#pragma once

#include <ovantra/ovantra.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ovantra::detail {

class BandPlan {
public:
    // Bands of bandHeight rows from row 0 of an image of width x height pixels, the last band
    // taking what is left, for a list of items entries. Preconditions: width, height and
    // bandHeight > 0. May throw std::bad_alloc (8 bytes an item).
    BandPlan(std::int32_t width, std::int32_t height, std::int32_t bandHeight, std::size_t items);

    std::size_t Bands() const { return bands_; }
    std::int32_t FirstRow(std::size_t band) const {
        return static_cast<std::int32_t>(band) * bandHeight_;
    }
    std::int32_t Rows(std::size_t band) const;

    // Finds the bands that item i may write into. Preconditions: i < items; e passes the
    // ellipse checks; the calling thread holds a FpuScope. Threads may place distinct items at
    // once.
    void Place(std::size_t i, const Ellipse& e);
    // The same for an item that writes within box only (none when it is empty).
    void Place(std::size_t i, const Box& box);

    // Once every item is placed: each band's items, in list order. May throw std::bad_alloc
    // (8 bytes for each item in each band it meets).
    void Sort();

    // Band b's items after Sort, in list order: [Begin(b), End(b)).
    const std::size_t* Begin(std::size_t band) const { return items_.data() + start_[band]; }
    const std::size_t* End(std::size_t band) const { return items_.data() + start_[band + 1]; }

private:
    // The bands first ... last; none when first > last.
    struct Reach {
        std::int32_t first, last;
    };

    // The bands that a box of w x h pixels either side of the centre meets.
    Reach BandsOf(std::int64_t cx, std::int64_t cy, std::int64_t w, std::int64_t h) const;

    std::int32_t width_, height_, bandHeight_;
    std::size_t bands_;
    std::vector<Reach> reach_;
    std::vector<std::size_t> start_;
    std::vector<std::size_t> items_;
};

} // namespace ovantra::detail
