// The argument checks of the public functions. Each failure throws Error naming the function
// and the field.
#pragma once

#include <ovantra/ovantra.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace ovantra::detail {

// An image of any pixel type, as far as the checks need it.
struct ImageLayout {
    const void* pixels;
    std::int32_t width, height;
    std::ptrdiff_t stride, pixelStride;
    std::int32_t channels;
    std::ptrdiff_t channelStride;
    std::size_t elementSize;
};

void CheckImage(const char* function, const ImageLayout& image);
void CheckEllipse(const char* function, const Ellipse& e);
void CheckSubpixelEllipse(const char* function, const SubpixelEllipse& e);
// The ellipse, the width and the ring's outer ellipse.
void CheckRing(const char* function, const SubpixelEllipse& e, double width);
// The ellipse, and a list item's outline width: 0 (the fill's boundary) or a ring's (CheckRing).
void CheckOutlineWidth(const char* function, const SubpixelEllipse& e, double width);

template <class T> void CheckImage(const char* function, const BasicImageRef<T>& image) {
    CheckImage(function,
               ImageLayout{image.pixels, image.width, image.height, image.stride, image.pixelStride,
                           image.channels, image.channelStride, sizeof(T)});
}

// True for an image and ellipse that the checks above surely pass: a non-empty image of one
// channel with adjacent pixels, whose stride is at least its width and small enough that no
// byte offset can overflow (below 2^32 bytes), and semi-axes and angle in range. A handful of
// compares, where the checks above are calls and divisions; anything else goes to them.
template <class T> inline bool SurelyValid(const BasicImageRef<T>& image, const Ellipse& e) {
    constexpr std::ptrdiff_t Wide = (std::ptrdiff_t{1} << 32) / std::ptrdiff_t{sizeof(T)};
    const std::ptrdiff_t stride = image.stride;
    return image.width > 0 && image.height > 0 && image.pixels != nullptr &&
           image.pixelStride == 1 && image.channels == 1 && stride > -Wide && stride < Wide &&
           (stride < 0 ? -stride : stride) >= image.width && e.a >= MinSemiAxis &&
           e.a <= MaxSemiAxis && e.b >= MinSemiAxis && e.b <= MaxSemiAxis && std::isfinite(e.angle);
}

// Both checks, the surely valid calls passing at once.
template <class T>
inline void Check(const char* function, const BasicImageRef<T>& image, const Ellipse& e) {
    if (SurelyValid(image, e)) return;
    CheckImage(function, image);
    CheckEllipse(function, e);
}

// Throws Error: "ovantra::" function ": " what.
[[noreturn]] void Fail(const char* function, const std::string& what);

// Throws refusal again, its field taken as that of items[index]: refusal came from a check called
// with function on one item of a list, and names a field of the item ("ellipse.a").
[[noreturn]] void FailItem(const char* function, std::size_t index, const Error& refusal);

[[noreturn]] void FailChannels(const char* function, const char* field, std::int32_t colour,
                               std::int32_t image);
[[noreturn]] void FailOp(const char* function, const char* field, Op op, const char* type);

// The colour named field has as many values as the image has channels.
template <class T>
inline void CheckColour(const char* function, const char* field, const BasicColour<T>& colour,
                        const BasicImageRef<T>& image) {
    if (colour.channels != image.channels)
        FailChannels(function, field, colour.channels, image.channels);
}

// Xor and Or need integer pixels. field names what asks for op.
template <class T> inline void CheckOp(const char* function, const char* field, Op op) {
    if constexpr (!std::is_integral_v<T>)
        if (op != Op::Set)
            FailOp(function, field, op, std::is_same_v<T, float> ? "float" : "double");
}

} // namespace ovantra::detail
