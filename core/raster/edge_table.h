// The right edges of a filled ellipse's rows, recorded from the traced points, and the spans
// that a fill sets from them. Rows are counted from the centre, y up, as the trace counts them.
// How the edges fit into the rest of the pipeline: docs/design.md.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

// An entry that no point has reached. No traced x comes near it: the set-up keeps the key points
// within +-INT32_MAX, and the trace keeps x between them.
inline constexpr std::int32_t NoRecord = INT32_MIN;

// Calls op(entry) for entries[0 ... count - 1]. Every fill passes over its table at least once
// before it draws; blocks of a fixed length let the compiler use vector instructions at -O2,
// where it leaves a loop of unknown length scalar.
template <class Op> void ForEachEntry(std::int32_t* entries, std::size_t count, Op op) {
    constexpr std::size_t Block = 8;
    std::size_t i = 0;
    for (; i + Block <= count; i += Block)
        for (std::size_t k = 0; k < Block; ++k) op(entries[i + k]);
    for (; i < count; ++i) op(entries[i]);
}

// The window test of a clipped recorder; an unclipped one carries nothing for it, so that it
// stays as small as the step loop's registers want it.
template <bool Clipped> struct RecorderWindow {};
template <> struct RecorderWindow<true> {
    std::int32_t inner;
    std::ptrdiff_t gap;
};

// Records each point as the right edge of its row: the row's entry ends as the largest x plotted
// on it. With Clipped, points on rows that the table does not hold are passed over; without it,
// every point must lie on a row that the table holds (else it writes outside the entries).
//
// The points of a row mostly come one after the other, so the largest x of the current row is
// kept in a register and stored at every point; the entry is read only where a new row begins.
// Were it read at every point, each point would wait for the store of the point before, and a
// branch on the comparison would follow the trace's decisions and mispredict as often.
template <bool Clipped> struct EdgeRecorder : RecorderWindow<Clipped> {
    static constexpr std::int32_t Lowest = NoRecord;

    // The entry of row y is entries[outer - y], less gap for y < 0.
    std::int32_t* entries;
    std::int32_t outer;
    std::int32_t row = INT32_MIN; // y of the last point recorded; no point lies on this row
    std::int32_t rowMax = Lowest;

    void operator()(std::int32_t x, std::int32_t y) {
        std::ptrdiff_t k = static_cast<std::ptrdiff_t>(outer) - y;
        if constexpr (Clipped) {
            const std::int64_t distance = y < 0 ? -std::int64_t{y} : std::int64_t{y};
            if (static_cast<std::uint64_t>(distance - this->inner) >
                static_cast<std::uint64_t>(outer - this->inner))
                return;
            if (y < 0) k -= this->gap;
        }
        std::int32_t* const entry = entries + k;
        const bool sameRow = y == row;
        // Selected by arithmetic, not by a branch.
        const auto a = reinterpret_cast<std::uintptr_t>(entry);
        const auto b = reinterpret_cast<std::uintptr_t>(&Lowest);
        const std::int32_t recorded = *reinterpret_cast<const std::int32_t*>(
            a ^ ((a ^ b) & -static_cast<std::uintptr_t>(sameRow)));
        rowMax = std::max(std::max(recorded, x), sameRow ? rowMax : Lowest);
        *entry = rowMax;
        row = y;
    }
    // A point without its mirror is recorded as any point: the edge is its own.
    void Single(std::int32_t x, std::int32_t y) { (*this)(x, y); }
};

// A table of right edges for a window of rows lo ... hi, the rows that a fill is to set, over
// entries that the caller owns. Row y's span runs from the mirror of row -y's right edge to its
// own, so the table holds the rows whose distance from the centre row lies between those of the
// window's rows: inner <= |y| <= outer. A window that takes in the centre row holds
// -outer ... outer, top row first, so that the window -h ... h of a whole ellipse is laid out as
// the raw routine's edge table (entry k = row h - k). Any other holds the rows outer ... inner
// and then -inner ... -outer. Either way it needs at most two entries per row of the window.
class EdgeTable {
public:
    // The entries that the window lo ... hi needs. lo <= hi, both within +-INT32_MAX, here and
    // below; other windows are not tables (the count and the layout would be wrong).
    static std::size_t EntryCount(std::int32_t lo, std::int32_t hi) {
        const Reach r = ReachOf(lo, hi);
        const std::size_t rows = static_cast<std::size_t>(r.outer) - r.inner + 1;
        return r.inner == 0 ? 2 * rows - 1 : 2 * rows;
    }

    // The table of window lo ... hi on entries, of which it uses EntryCount(lo, hi) and sets them
    // all to missing, the entry of a row that no point reached: NoRecord, or any value below
    // every x that will be recorded (the raw routine's NoEdge, for an ellipse narrow enough).
    // Fewer entries are written past their end.
    EdgeTable(std::int32_t* entries, std::int32_t lo, std::int32_t hi,
              std::int32_t missing = NoRecord)
        : entries_(entries), lo_(lo), hi_(hi), reach_(ReachOf(lo, hi)),
          gap_(reach_.inner == 0 ? 0 : 2 * std::ptrdiff_t{reach_.inner} - 1), missing_(missing) {
        Reset();
    }

    // Forgets everything recorded.
    void Reset() {
        const std::int32_t missing = missing_;
        ForEachEntry(entries_, EntryCount(lo_, hi_), [missing](std::int32_t& e) { e = missing; });
    }

    // True when the table holds every row of an ellipse of half-height h: an unclipped recorder
    // may record any of its points.
    bool HoldsEveryRow(std::int32_t h) const { return reach_.inner == 0 && reach_.outer >= h; }

    // A recorder into the table, which recorded nothing so far. Clipped = false only when
    // HoldsEveryRow holds for the ellipse it records.
    template <bool Clipped> EdgeRecorder<Clipped> Record() {
        if constexpr (Clipped)
            return {{reach_.inner, gap_}, entries_, reach_.outer};
        else
            return {{}, entries_, reach_.outer};
    }

    // The right edge of row y, missing when no point reached it. y must be a row the table holds,
    // (inner <= |y| <= outer), else it reads another row's entry or outside the entries.
    std::int32_t Right(std::int32_t y) const { return entries_[Index(y)]; }

    // Calls span(y, left, right) with left <= right for every row of the window that the fill
    // sets, top row first: from the mirror of row -y's right edge to its own right edge, or the
    // one pixel at the left end where that runs backwards. A row whose mirrored row has no edge
    // is passed over, and the fill ends at the first row without an edge of its own. The trace's
    // points are 8-connected from the top row down, so only the bottom row can lack an edge (when
    // the trace ends on the bottom point without plotting it), and drawing by rows records every
    // row: a window sets the same rows as the whole ellipse does where they meet.
    template <class Span> void ForEachSpan(Span&& span) const {
        // A window without the centre row lies on one side of it, so the gap falls on all of its
        // rows or on all of their mirrors; a window with it has no gap.
        const std::ptrdiff_t own = reach_.outer - (hi_ < 0 ? gap_ : 0);
        const std::ptrdiff_t mirror = reach_.outer - (lo_ > 0 ? gap_ : 0);
        for (std::int32_t y = hi_;; --y) {
            const std::int32_t mirrored = entries_[mirror + y];
            if (mirrored != missing_) {
                const std::int32_t right = entries_[own - y];
                if (right == missing_) return;
                const std::int32_t left = -mirrored;
                span(y, left, std::max(left, right));
            }
            if (y == lo_) return;
        }
    }

private:
    // The rows held: inner <= |y| <= outer.
    struct Reach {
        std::int32_t inner, outer;
    };
    static Reach ReachOf(std::int32_t lo, std::int32_t hi) {
        if (lo > 0) return {lo, hi};
        if (hi < 0) return {-hi, -lo};
        return {0, std::max(hi, -lo)};
    }
    std::ptrdiff_t Index(std::int32_t y) const {
        return reach_.outer - std::ptrdiff_t{y} - (y < 0 ? gap_ : 0);
    }

    std::int32_t* entries_;
    std::int32_t lo_, hi_;
    Reach reach_;
    std::ptrdiff_t gap_; // the rows -inner + 1 ... inner - 1, which the table does not hold
    std::int32_t missing_;
};
