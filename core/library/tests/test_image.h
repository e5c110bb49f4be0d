// An image for the library to draw into, laid out as a caller's would be: rows top down or
// bottom up, with padding between them, in a buffer of exactly the bytes the image spans, so
// that AddressSanitizer reports any access outside it. Without the sanitizer, guard bytes
// before and after the buffer stand in for it. Padding and guards hold a marker that must
// survive every draw.
#pragma once

#include <ovantra/ovantra.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define OVANTRA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OVANTRA_TEST_ASAN 1
#endif
#endif

namespace ovantra_test {

// The background that both the image and the reference start from: a byte per pixel that
// varies with the position, so that a misplaced write or XOR shows.
inline std::uint8_t Background(std::int64_t x, std::int64_t y) {
    const std::uint64_t v = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                            static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::uint8_t>(v >> 56);
}

class TestImage {
public:
#ifdef OVANTRA_TEST_ASAN
    static constexpr std::size_t Guard = 0;
#else
    static constexpr std::size_t Guard = 64;
#endif
    static constexpr std::uint8_t Marker = 0xA5;

    // padding: bytes between the end of one row and the start of the next.
    TestImage(std::int32_t width, std::int32_t height, std::int32_t padding, bool bottomUp)
        : width_(width), height_(height), span_(width + padding) {
        const std::size_t bytes =
            width == 0 || height == 0
                ? 0
                : static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(span_) +
                      static_cast<std::size_t>(width);
        buffer_.assign(bytes + 2 * Guard, Marker);
        if (bytes == 0) return;
        std::uint8_t* first = buffer_.data() + Guard;
        ref_.pixels = bottomUp ? first + static_cast<std::ptrdiff_t>(height - 1) * span_ : first;
        ref_.stride = bottomUp ? -span_ : span_;
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x) At(x, y) = Background(x, y);
    }

    ovantra::ImageRef Ref() const {
        return {ref_.pixels, width_, height_, ref_.stride};
    }
    std::int32_t Width() const {
        return width_;
    }
    std::int32_t Height() const {
        return height_;
    }

    std::uint8_t& At(std::int32_t x, std::int32_t y) {
        return *Address(x, y);
    }
    std::uint8_t At(std::int32_t x, std::int32_t y) const {
        return *Address(x, y);
    }

    // Every byte of the buffer that is not a pixel still holds the marker.
    bool GuardsIntact() const {
        std::vector<bool> pixel(buffer_.size(), false);
        for (std::int32_t y = 0; y < height_; ++y)
            for (std::int32_t x = 0; x < width_; ++x)
                pixel[static_cast<std::size_t>(Address(x, y) - buffer_.data())] = true;
        for (std::size_t i = 0; i < buffer_.size(); ++i)
            if (!pixel[i] && buffer_[i] != Marker) return false;
        return true;
    }

private:
    std::uint8_t* Address(std::int32_t x, std::int32_t y) const {
        return ref_.pixels + static_cast<std::ptrdiff_t>(y) * ref_.stride + x;
    }

    std::int32_t width_, height_;
    std::ptrdiff_t span_;
    std::vector<std::uint8_t> buffer_;
    ovantra::ImageRef ref_{nullptr, 0, 0, 0};
};

} // namespace ovantra_test
