// A drawn set of pixels, (x, y) in row-major order, and its 8-connectivity: one flood fill of
// the 8-neighbourhood from the first pixel, and the loose ends that a closed curve must not have.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace shape_checks {

using Pixel = std::pair<std::int32_t, std::int32_t>; // (x, y)

inline bool RowMajor(const Pixel& p, const Pixel& q) {
    return p.second != q.second ? p.second < q.second : p.first < q.first;
}

// The pixel's index in pixels (row-major), or pixels.size() when it is not one of them.
inline std::size_t IndexOf(const std::vector<Pixel>& pixels, const Pixel& p) {
    const auto it = std::lower_bound(pixels.begin(), pixels.end(), p, RowMajor);
    return it != pixels.end() && *it == p ? static_cast<std::size_t>(it - pixels.begin())
                                          : pixels.size();
}

// How many of the eight pixels around p are in pixels.
inline int Neighbours(const std::vector<Pixel>& pixels, const Pixel& p) {
    int count = 0;
    for (std::int32_t dy = -1; dy <= 1; ++dy)
        for (std::int32_t dx = -1; dx <= 1; ++dx)
            if ((dx != 0 || dy != 0) &&
                IndexOf(pixels, {p.first + dx, p.second + dy}) < pixels.size())
                ++count;
    return count;
}

// Whether the pixels (row-major) are one 8-connected set; an empty set is.
inline bool EightConnected(const std::vector<Pixel>& pixels) {
    if (pixels.empty()) return true;
    std::vector<bool> seen(pixels.size());
    std::vector<std::size_t> todo{0};
    seen[0] = true;
    std::size_t reached = 1;
    while (!todo.empty()) {
        const auto [x, y] = pixels[todo.back()];
        todo.pop_back();
        for (std::int32_t dy = -1; dy <= 1; ++dy)
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                const std::size_t i = IndexOf(pixels, {x + dx, y + dy});
                if (i == pixels.size() || seen[i]) continue;
                seen[i] = true;
                ++reached;
                todo.push_back(i);
            }
    }
    return reached == pixels.size();
}

// Pixels with exactly one 8-neighbour in the set: the ends of an open curve.
inline int LooseEnds(const std::vector<Pixel>& pixels) {
    int ends = 0;
    for (const Pixel& p : pixels)
        if (Neighbours(pixels, p) == 1) ++ends;
    return ends;
}

} // namespace shape_checks
