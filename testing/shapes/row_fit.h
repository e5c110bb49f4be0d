// How a row of drawn pixels fits the true curve: its runs, the farthest drawn pixel outside the
// curve and the deepest pixel inside it left out.
#pragma once

#include "true_ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace shape_checks {

// Pixels first ... last of one row.
struct Run {
    std::int32_t first, last;
};

struct RowFit {
    ld outside = 0; // the farthest drawn pixel beyond the chord, by its distance to the curve
    ld missed = 0;  // the deepest pixel within the chord left out, by its distance to the curve
};

// Row y, drawn as runs (left to right, apart), against the chord of e.
inline RowFit FitRow(const TrueEllipse& e, std::int32_t y, const std::vector<Run>& runs) {
    RowFit fit;
    const auto [left, right] = e.Chord(y);
    for (const Run& run : runs)
        for (std::int32_t x = run.first; x <= run.last; ++x)
            if (x < left || x > right) fit.outside = std::max(fit.outside, e.Distance(x, y));
    if (left <= right) {
        const auto from = static_cast<std::int32_t>(std::ceil(left));
        const auto to = static_cast<std::int32_t>(std::floor(right));
        auto run = runs.begin();
        for (std::int32_t x = from; x <= to; ++x) {
            while (run != runs.end() && run->last < x) ++run;
            if (run == runs.end() || run->first > x)
                fit.missed = std::max(fit.missed, e.Distance(x, y));
        }
    }
    return fit;
}

} // namespace shape_checks
