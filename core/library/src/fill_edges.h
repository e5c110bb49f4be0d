// The entries of a fill's edge table (raster/edge_table.h): in a small inline buffer or, for
// tall windows, on the heap. A window of n rows takes at most 2n entries, so a huge ellipse of
// which a few rows show costs memory for those rows alone.
#pragma once

#include "raster/edge_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ovantra::detail {

class EdgeBuffer {
public:
    // The table of rows lo ... hi (lo <= hi, both within +-INT32_MAX), relative to the centre.
    // Throws std::bad_alloc when a heap buffer is needed and memory runs out.
    EdgeBuffer(std::int32_t lo, std::int32_t hi)
        : entries_(Entries(EdgeTable::EntryCount(lo, hi))), table_(entries_, lo, hi) {}
    EdgeBuffer(const EdgeBuffer&) = delete;
    EdgeBuffer& operator=(const EdgeBuffer&) = delete;

    EdgeTable& Table() { return table_; }

private:
    static constexpr std::size_t Inline = 1024;

    std::int32_t* Entries(std::size_t count) {
        if (count <= Inline) return inline_.data();
        heap_.reset(new std::int32_t[count]);
        return heap_.get();
    }

    std::array<std::int32_t, Inline> inline_;
    std::unique_ptr<std::int32_t[]> heap_;
    std::int32_t* entries_;
    EdgeTable table_;
};

} // namespace ovantra::detail
