// An image of any pixel type and layout for the library to draw into: a buffer of elements that
// holds the view's pixels wherever its strides put them, with guard elements before and after.
// Every element starts from a value of its index, so that each one outside the view (padding,
// the other channels of an interleaved image, the guards) can be checked to have survived.
#pragma once

#include <ovantra/ovantra.h>

#include "testing/strided/strided_elements.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace ovantra_test {

// Where a view's elements lie: BasicImageRef's strides.
struct Strides {
    const char* name;
    std::ptrdiff_t stride, pixelStride, channelStride;
};

using ovantra_testing::Background;

template <class T> class TypedImage {
public:
    static constexpr std::ptrdiff_t Guard = 16;

    TypedImage(std::int32_t width, std::int32_t height, std::int32_t channels, const Strides& s)
        : width_(width), height_(height), channels_(channels), strides_(s) {
        const ovantra_testing::ElementReach reach = ovantra_testing::ReachOf(
            width, height, channels, s.stride, s.pixelStride, s.channelStride);
        origin_ = Guard - reach.lo;
        elements_.resize(static_cast<std::size_t>(reach.Count() + 2 * Guard));
        for (std::size_t i = 0; i < elements_.size(); ++i) elements_[i] = Background<T>(i);
    }

    ovantra::BasicImageRef<T> Ref() {
        return {elements_.data() + origin_,
                width_,
                height_,
                strides_.stride,
                strides_.pixelStride,
                channels_,
                strides_.channelStride};
    }

    std::size_t Index(std::int32_t x, std::int32_t y, std::int32_t c) const {
        return static_cast<std::size_t>(origin_ + y * strides_.stride + x * strides_.pixelStride +
                                        c * strides_.channelStride);
    }

    std::vector<T>& Elements() { return elements_; }
    const std::vector<T>& Elements() const { return elements_; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::int32_t Channels() const { return channels_; }

private:
    std::int32_t width_, height_, channels_;
    Strides strides_;
    std::ptrdiff_t origin_;
    std::vector<T> elements_;
};

// The first element that differs, bit for bit, or -1.
template <class T>
std::ptrdiff_t FirstDifference(const std::vector<T>& a, const std::vector<T>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

template <class T> const char* TypeName() {
    if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_signed_v<T>) {
        constexpr const char* names[] = {"int8", "int16", "?", "int32", "?", "?", "?", "int64"};
        return names[sizeof(T) - 1];
    } else {
        constexpr const char* names[] = {"uint8", "uint16", "?", "uint32", "?", "?", "?", "uint64"};
        return names[sizeof(T) - 1];
    }
}

// Calls f.template operator()<T>() for every pixel type.
template <class F> void ForEachPixelType(F&& f) {
    f.template operator()<std::int8_t>();
    f.template operator()<std::int16_t>();
    f.template operator()<std::int32_t>();
    f.template operator()<std::int64_t>();
    f.template operator()<std::uint8_t>();
    f.template operator()<std::uint16_t>();
    f.template operator()<std::uint32_t>();
    f.template operator()<std::uint64_t>();
    f.template operator()<float>();
    f.template operator()<double>();
}

} // namespace ovantra_test
