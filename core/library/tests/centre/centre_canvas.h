// An 8-bit image inside guard bands: every draw must leave the bands as they were.
#pragma once

#include <ovantra/ovantra.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace centre_test {

// Keeps a width by height image of zeros inside a buffer whose remaining bytes hold Marker. Tests
// draw through Ref, read through At and then ask GuardsIntact whether a draw strayed. A stray
// write that leaves 0xA5 in a band goes unseen.
class Canvas {
public:
    static constexpr std::int32_t Guard = 8;
    static constexpr std::uint8_t Marker = 0xA5;

    Canvas(std::int32_t width, std::int32_t height)
        : width_(width), height_(height), span_(width + 2 * Guard),
          buffer_(static_cast<std::size_t>(span_) * (height + 2 * Guard), Marker) {
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x) At(x, y) = 0;
    }

    ovantra::ImageRef Ref() {
        return {&At(0, 0), width_, height_, span_};
    }
    // The indices are not checked. In an image 40 wide span_ is 56, so At(0, 0) is byte 8 * 56 + 8
    // = 456.
    std::uint8_t& At(std::int32_t x, std::int32_t y) {
        return buffer_[static_cast<std::size_t>(y + Guard) * span_ + (x + Guard)];
    }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

    // Whether every byte outside the image still holds the marker.
    bool GuardsIntact() const {
        for (std::int32_t y = 0; y < height_ + 2 * Guard; ++y)
            for (std::int32_t x = 0; x < span_; ++x) {
                const bool image =
                    y >= Guard && y < Guard + height_ && x >= Guard && x < Guard + width_;
                if (!image && buffer_[static_cast<std::size_t>(y) * span_ + x] != Marker)
                    return false;
            }
        return true;
    }

private:
    // span_ must stay declared before buffer_: members are initialised in this order, and the
    // buffer's size is computed from span_.
    std::int32_t width_, height_, span_;
    std::vector<std::uint8_t> buffer_;
};

} // namespace centre_test
