// The pixels of an outline drawn on a fuzz canvas, and whether they form one 8-connected set.
#pragma once

#include "fuzz_canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

// (x, y) relative to the centre, ordered by row, then column.
using OutlinePixel = std::pair<std::int32_t, std::int32_t>;

inline bool RowMajor(const OutlinePixel& p, const OutlinePixel& q) {
    return p.second != q.second ? p.second < q.second : p.first < q.first;
}

// Every pixel of the box that no longer holds the background, row by row.
inline std::vector<OutlinePixel> ChangedPixels(const FuzzCanvas& canvas) {
    const EllipseExtent& box = canvas.Box();
    const std::uint8_t bg = canvas.Background();
    std::vector<OutlinePixel> pixels;
    for (std::int32_t y = -box.halfHeight; y <= box.halfHeight; ++y)
        for (std::int32_t x = canvas.NextOtherThan(y, -box.halfWidth, box.halfWidth, bg);
             x <= box.halfWidth; x = canvas.NextOtherThan(y, x + 1, box.halfWidth, bg))
            pixels.push_back({x, y});
    return pixels;
}

// Floods the 8-neighbourhood from the first pixel; pixels must be in row-major order.
inline bool EightConnected(const std::vector<OutlinePixel>& pixels) {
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
                const OutlinePixel n{x + dx, y + dy};
                const auto it = std::lower_bound(pixels.begin(), pixels.end(), n, RowMajor);
                if (it == pixels.end() || *it != n) continue;
                const auto i = static_cast<std::size_t>(it - pixels.begin());
                if (seen[i]) continue;
                seen[i] = true;
                ++reached;
                todo.push_back(i);
            }
    }
    return reached == pixels.size();
}
