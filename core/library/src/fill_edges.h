// The right edges that a fill needs, recorded from the trace for a window of rows only, so that
// a huge ellipse of which a few rows show costs memory for those rows alone.
//
// The span fill sets row y from the mirror of the right edge of row -y to its own right edge,
// so a window of rows needs the right edges of its rows and of their mirrors. Rows are counted
// relative to the centre, y up, as the trace counts them.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ovantra::detail {

// An entry that no point has reached. No traced x comes near it (the set-up keeps key points
// within +-INT32_MAX, the trace keeps x within them), unlike the raw routine's NoEdge, which
// a wide enough ellipse reaches.
inline constexpr std::int32_t NoRecord = INT32_MIN;

// Entries of int32, in a small inline buffer or, for tall ellipses, on the heap.
class EntryBuffer {
public:
    EntryBuffer(std::size_t count, std::int32_t value) {
        if (count > Inline) {
            heap_.reset(new std::int32_t[count]);
            data_ = heap_.get();
        }
        std::fill_n(data_, count, value);
    }
    EntryBuffer(const EntryBuffer&) = delete;
    EntryBuffer& operator=(const EntryBuffer&) = delete;
    std::int32_t* Data() { return data_; }

private:
    static constexpr std::size_t Inline = 1024;
    std::array<std::int32_t, Inline> inline_;
    std::unique_ptr<std::int32_t[]> heap_;
    std::int32_t* data_ = inline_.data();
};

// The tables of one fill, in a small inline buffer or, for tall windows, on the heap.
class EdgeTables {
public:
    // Rows lo ... lo + count - 1. A symmetric window (lo = -(lo + count - 1)) holds its own
    // mirrors, so it keeps one table.
    EdgeTables(std::int64_t lo, std::int64_t count);
    EdgeTables(const EdgeTables&) = delete;
    EdgeTables& operator=(const EdgeTables&) = delete;

    // Forgets everything recorded.
    void Reset() { std::fill_n(right_, Symmetric() ? count_ : 2 * count_, NoRecord); }

    std::int64_t Lo() const { return lo_; }
    std::int64_t Hi() const { return lo_ + static_cast<std::int64_t>(count_) - 1; }
    bool Symmetric() const { return mirror_ == nullptr; }

    // Right edge of row y, and of row -y, for y in the window; NoRecord when none was traced.
    std::int32_t Right(std::int64_t y) const { return right_[y - lo_]; }
    std::int32_t MirrorRight(std::int64_t y) const {
        return mirror_ == nullptr ? right_[-y - lo_] : mirror_[y - lo_];
    }

    // The plot routine that records into the tables. Held by pointer: the trace copies it.
    template <bool IsSymmetric> struct Recorder {
        std::int32_t* right;
        std::int32_t* mirror;
        std::int64_t lo;
        std::uint64_t count;
        void operator()(std::int32_t x, std::int32_t y) const {
            const std::uint64_t k = static_cast<std::uint64_t>(y - lo);
            if (k < count) right[k] = std::max(right[k], x);
            if constexpr (!IsSymmetric) {
                const std::uint64_t m = static_cast<std::uint64_t>(-std::int64_t{y} - lo);
                if (m < count) mirror[m] = std::max(mirror[m], x);
            }
        }
        // A point without its mirror is recorded as any point: the edge is its own.
        void Single(std::int32_t x, std::int32_t y) const { (*this)(x, y); }
    };
    template <bool IsSymmetric> Recorder<IsSymmetric> Record() {
        return {right_, mirror_, lo_, count_};
    }

    // Calls span(y, left, right) with left <= right for each row of the window that the fill
    // sets, top row first, relative to the centre.
    //
    // The raw routine's fill skips a row whose mirror has no edge and stops at the first row
    // without an edge of its own. The trace's points are 8-connected from the top row down, so
    // only the bottom row can lack an edge (when the trace ends on the bottom point without
    // plotting it), and drawing by rows records every row; there the stop and the skip leave out
    // the same two rows that testing both edges of each row does. That test needs nothing from
    // the rows outside the window.
    template <class Span> void ForEachSpan(Span&& span) const {
        for (std::int64_t y = Hi(); y >= lo_; --y) {
            const std::int32_t right = Right(y), mirrored = MirrorRight(y);
            if (right == NoRecord || mirrored == NoRecord) continue;
            const std::int32_t left = -mirrored;
            span(y, left, std::max(left, right));
        }
    }

private:
    static bool IsSymmetric(std::int64_t lo, std::int64_t count) { return lo == -(lo + count - 1); }

    std::int64_t lo_;
    std::uint64_t count_;
    EntryBuffer entries_;
    std::int32_t* right_;
    std::int32_t* mirror_;
};

inline EdgeTables::EdgeTables(std::int64_t lo, std::int64_t count)
    : lo_(lo), count_(static_cast<std::uint64_t>(count)),
      entries_(static_cast<std::size_t>(IsSymmetric(lo, count) ? count : 2 * count), NoRecord),
      right_(entries_.Data()), mirror_(IsSymmetric(lo, count) ? nullptr : right_ + count) {}

} // namespace ovantra::detail
