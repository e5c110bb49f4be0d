// The rows of a filled ellipse from its edge table: row y = h - i runs from the mirror of the
// right edge recorded for the mirrored row to its own right edge.
#pragma once

#include "raster.h"

#include <cstdint>

// Calls span(i, left, right) for every row that gets filled, top row first, relative to the
// centre; right < left means a single pixel at left. A row whose mirrored row has no edge is
// skipped; a row without an edge of its own ends the fill.
template <class Span> void ForEachSpan(const std::int32_t* edges, std::int32_t h, Span&& span) {
    for (std::int32_t i = 0;; ++i) {
        const std::int32_t j = 2 * h - i;
        if (j < 0) return;
        if (edges[j] == NoEdge) continue;
        const std::int32_t right = edges[i];
        if (right == NoEdge) return;
        span(i, -edges[j], right);
    }
}
