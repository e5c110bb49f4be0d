// The buffer behind a strided view of any pixel type, for tests and fuzz targets that check that
// the library writes only the view's elements: where the strides reach, and a background that
// shows any stray write.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace ovantra_testing {

// The elements a view reaches, relative to its first pixel's first channel: lo <= 0 <= hi.
struct ElementReach {
    std::ptrdiff_t lo = 0, hi = 0;
    std::ptrdiff_t Count() const { return hi - lo + 1; }
};

// For width x height pixels of channels channels (each at least 1).
inline ElementReach ReachOf(std::int32_t width, std::int32_t height, std::int32_t channels,
                            std::ptrdiff_t stride, std::ptrdiff_t pixelStride,
                            std::ptrdiff_t channelStride) {
    ElementReach r;
    for (const auto& [steps, step] :
         {std::pair<std::ptrdiff_t, std::ptrdiff_t>{height - 1, stride},
          {width - 1, pixelStride},
          {channels - 1, channelStride}}) {
        r.lo += std::min<std::ptrdiff_t>(0, steps * step);
        r.hi += std::max<std::ptrdiff_t>(0, steps * step);
    }
    return r;
}

// A value for element i that varies with i: every bit of an integer, and for floating point an
// exact multiple of 1/8, so that a misplaced write or a lost bit shows.
template <class T> T Background(std::size_t i) {
    const std::uint64_t v = (static_cast<std::uint64_t>(i) + 1) * 0x9E3779B97F4A7C15ull;
    const std::uint64_t mixed = v ^ (v >> 29);
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(mixed);
    else
        return static_cast<T>(static_cast<std::int32_t>(mixed % 2001) - 1000) / T(8);
}

} // namespace ovantra_testing
