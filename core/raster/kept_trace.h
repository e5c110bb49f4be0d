// A trace whose points are kept in a buffer, arc by arc, and the right edges of their rows
// recorded from them afterwards. The step loop then only stores each point, and an edge costs a
// plain store per point: within an arc the trace's order tells which point of a row lies
// furthest right, where recording in the loop (EdgeRecorder) has to read each new row's entry
// and carry the row's maximum.
#pragma once

#include "edge_table.h"
#include "ellipse_setup.h"
#include "ellipse_trace.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kept_trace {

// Points kept: up to 4096 (32 KB on the stack), enough for ellipses with w + h up to 1021.
inline constexpr std::size_t Capacity = 4096;

// At most this many points are plotted: every arc walks its major coordinate one way through
// the box, so it plots at most 2w + 1 (arcs 1 and 4) or 2h + 1 (arcs 2 and 3) positions, and
// the closing plots add at most five.
inline std::size_t MostPlots(const EllipseGeometry& g) {
    return 4 * (static_cast<std::size_t>(g.w) + static_cast<std::size_t>(g.h)) + 9;
}

// Keeps every traced point. The cursor travels with the copy that the step loop runs, so a
// point costs one store.
struct KeepPoints {
    EllipsePoint* next;
    void operator()(std::int32_t x, std::int32_t y) { *next++ = {x, y}; }
};

class KeptTrace {
public:
    // Traces g, keeping its points in buffer, which must have room for MostPlots(g) (Capacity
    // points when MostPlots(g) <= Capacity).
    KeptTrace(const EllipseGeometry& g, EllipsePoint* buffer) : g_(g), begin_(buffer) {
        KeepPoints keep{buffer};
        complete_ = ellipse_trace::TraceEllipse(g, keep, [&](int k, std::int32_t row) {
            arcEnd_[k] = keep.next;
            arcLastRow_[k] = row;
        });
        end_ = keep.next;
    }
    KeptTrace(const KeptTrace&) = delete;
    KeptTrace& operator=(const KeptTrace&) = delete;

    // False when the trace lost the curve: then the points are those plotted until then.
    bool Complete() const { return complete_; }
    const EllipsePoint* begin() const { return begin_; }
    const EllipsePoint* end() const { return end_; }

    // Records the right edge of every row into edges, which must hold every row of the ellipse
    // (EdgeTable::HoldsEveryRow(g.h)) and have recorded nothing: the edges that an EdgeRecorder
    // fed with the same points leaves. Only for a complete trace.
    //
    // A short trace takes the larger of entry and x at every point. A longer one saves the
    // reads: on every arc y only falls, and arc 0 moves x right at each step, arcs 1 and 2 leave
    // a row at each step and arc 3 moves x left, so the last point of a row is its rightmost
    // when arcs 0 to 2 are stored in their order and arc 3 backwards. Only an arc's closing
    // plots, the last two points at most, and the rows where arcs meet need the larger of entry
    // and x. An arc starts at its key point's row and earlier arcs end within a row of it, so
    // they meet on that row and the one below; were it otherwise, the arc takes the larger at
    // every point. (On a short trace the arcs' loops cost more in mispredicted exits than the
    // reads they save, and the reads of a row's points wait on each other's stores only where
    // the rows are long.)
    void RecordEdges(EdgeTable& edges) const {
        const EdgeRecorder<false> table = edges.Record<false>();
        std::int32_t* const entries = table.entries;
        const std::ptrdiff_t outer = table.outer;
        auto entry = [=](std::int32_t y) -> std::int32_t& { return entries[outer - y]; };
        auto keepLarger = [&](const EllipsePoint& p) {
            std::int32_t& e = entry(p.y);
            e = std::max(e, p.x);
        };
        if (end_ - begin_ < ShortTrace) {
            for (const EllipsePoint* p = begin_; p != end_; ++p) keepLarger(*p);
            return;
        }
        const EllipsePoint* arcBegin = begin_;
        std::int32_t lowestRow = INT32_MAX; // of the arcs recorded so far
        for (int k = 0; k < 4; ++k) {
            const EllipsePoint* const arcEnd = arcEnd_[k];
            const std::int32_t top = g_.p[k].y;
            if (lowestRow >= top - 1) {
                const bool belowInTable = top - 1 >= -g_.h;
                const std::int32_t onTop = entry(top);
                const std::int32_t below = belowInTable ? entry(top - 1) : NoRecord;
                const EllipsePoint* const plainEnd =
                    arcEnd - std::min<std::ptrdiff_t>(arcEnd - arcBegin, 2);
                if (k < 3) {
                    for (const EllipsePoint* p = arcBegin; p != plainEnd; ++p) entry(p->y) = p->x;
                } else {
                    for (const EllipsePoint* p = plainEnd; p != arcBegin;) {
                        --p;
                        entry(p->y) = p->x;
                    }
                }
                for (const EllipsePoint* p = plainEnd; p != arcEnd; ++p) keepLarger(*p);
                entry(top) = std::max(entry(top), onTop);
                if (belowInTable) entry(top - 1) = std::max(entry(top - 1), below);
            } else {
                for (const EllipsePoint* p = arcBegin; p != arcEnd; ++p) keepLarger(*p);
            }
            lowestRow = std::min(lowestRow, arcLastRow_[k]);
            arcBegin = arcEnd;
        }
    }

private:
    static constexpr std::ptrdiff_t ShortTrace = 128;

    const EllipseGeometry& g_;
    EllipsePoint* begin_;
    EllipsePoint* end_;
    EllipsePoint* arcEnd_[4]; // arc k's points: arcEnd_[k - 1] (begin_ for arc 0) ... arcEnd_[k]
    std::int32_t arcLastRow_[4];
    bool complete_;
};

} // namespace kept_trace
