// How a colour reaches the elements of one pixel, and of a run of pixels along a row, for each
// op: the pixel writers that the plot routines and fill writers (image_plots.h) are made of.
//
// Two layouts. Adjacent: one channel, pixelStride 1; its runs are contiguous and go to the tuned
// span writer (raster/span_bytes.h) for 8-bit Set, as the library always drew, and to fill_n
// for wider Set. Strided: anything else; every channel of a pixel from the same position.
#pragma once

#include <ovantra/ovantra.h>

#include "raster/span_bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <type_traits>

namespace ovantra::detail {

// The type an image of T is drawn as. Integers go as the unsigned type of their size: Set, Xor
// and Or write the same bits whatever the sign, the two types may alias each other, and one
// instantiation of the trace serves both. float and double take Set alone and stay themselves.
template <class T, bool Integer = std::is_integral_v<T>> struct ElementOf { using Type = T; };
template <class T> struct ElementOf<T, true> { using Type = std::make_unsigned_t<T>; };
template <class T> using Element = typename ElementOf<T>::Type;

template <Op O, class E> inline void Apply(E& element, E value) {
    if constexpr (O == Op::Set)
        element = value;
    else if constexpr (O == Op::Xor)
        element = static_cast<E>(element ^ value);
    else
        element = static_cast<E>(element | value);
}

// value's bytes repeated to fill 8, in memory order.
template <class E> std::uint64_t WordOf(E value) {
    static_assert(8 % sizeof(E) == 0, "a pixel of 1, 2, 4 or 8 bytes");
    unsigned char bytes[8];
    for (std::size_t i = 0; i < 8; i += sizeof(E)) std::memcpy(bytes + i, &value, sizeof(E));
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

template <class E, Op O> struct Adjacent {
    using ElementType = E;
    // Whether long runs may bypass the caches (span_bytes::SetStreaming).
    static constexpr bool CanStream = O == Op::Set && std::is_same_v<E, std::uint8_t>;

    E colour;

    static Adjacent Of(const BasicImageRef<E>&, const BasicColour<E>& c) { return {c.values[0]}; }
    // Offset of the pixel x columns to the right.
    static std::ptrdiff_t Across(std::int64_t x) { return static_cast<std::ptrdiff_t>(x); }
    void Put(E* p) const { Apply<O>(*p, colour); }
    // n >= 1 pixels from p rightwards.
    void Run(E* p, std::size_t n, [[maybe_unused]] bool streaming) const {
        if constexpr (CanStream) {
            if (streaming)
                span_bytes::SetStreaming(p, n, colour);
            else
                span_bytes::Set(p, n, colour);
        } else if constexpr (O == Op::Set) {
            // Whole 16-byte stores of the repeated pixel, as for bytes: element by element, the
            // compiler at -O2 stores one pixel an instruction.
            const std::size_t bytes = n * sizeof(E);
            if (bytes >= 16)
                span_bytes::SetWords(reinterpret_cast<std::uint8_t*>(p), bytes, WordOf(colour));
            else
                for (std::size_t i = 0; i < n; ++i) p[i] = colour;
        } else {
            for (std::size_t i = 0; i < n; ++i) Apply<O>(p[i], colour);
        }
    }
};

template <class E, Op O> struct Strided {
    using ElementType = E;
    static constexpr bool CanStream = false;

    std::ptrdiff_t pixelStride, channelStride;
    std::int32_t channels;
    E colour[4];

    static Strided Of(const BasicImageRef<E>& image, const BasicColour<E>& c) {
        return {image.pixelStride,
                image.channelStride,
                image.channels,
                {c.values[0], c.values[1], c.values[2], c.values[3]}};
    }
    // Offset of the pixel x columns to the right; the caller keeps it inside the image.
    std::ptrdiff_t Across(std::int64_t x) const {
        return static_cast<std::ptrdiff_t>(x) * pixelStride;
    }
    void Put(E* p) const {
        Apply<O>(p[0], colour[0]);
        // The bound 4 is the checked channels' limit, written out so that the compiler sees
        // every colour read within the array.
        for (std::int32_t c = 1; c < channels && c < 4; ++c)
            Apply<O>(p[c * channelStride], colour[c]);
    }
    // By index, not by stepping a pointer, which would leave the image after the last pixel.
    void Run(E* p, std::size_t n, bool) const {
        for (std::size_t i = 0; i < n; ++i) Put(p + static_cast<std::ptrdiff_t>(i) * pixelStride);
    }
};

// The image as its element type.
template <class T> BasicImageRef<Element<T>> AsElements(const BasicImageRef<T>& image) {
    return {reinterpret_cast<Element<T>*>(image.pixels),
            image.width,
            image.height,
            image.stride,
            image.pixelStride,
            image.channels,
            image.channelStride};
}

template <class T> BasicColour<Element<T>> AsElements(const BasicColour<T>& c) {
    using E = Element<T>;
    BasicColour<E> e(static_cast<E>(c.values[0]));
    for (int i = 1; i < 4; ++i) e.values[i] = static_cast<E>(c.values[i]);
    e.channels = c.channels;
    return e;
}

// Calls draw(pixelsOf), where pixelsOf(colour) makes the pixel writer of the image's layout and
// op for a colour of elements. op must suit E (CheckOp): Xor and Or on float draw nothing.
template <template <class, Op> class Layout, class E, class Draw>
void WithOp(const BasicImageRef<E>& image, Op op, Draw& draw) {
    auto with = [&](auto tag) {
        constexpr Op O = decltype(tag)::value;
        draw([&image](const BasicColour<E>& c) { return Layout<E, O>::Of(image, c); });
    };
    switch (op) {
    case Op::Set:
        with(std::integral_constant<Op, Op::Set>{});
        break;
    case Op::Xor:
        if constexpr (std::is_integral_v<E>) with(std::integral_constant<Op, Op::Xor>{});
        break;
    case Op::Or:
        if constexpr (std::is_integral_v<E>) with(std::integral_constant<Op, Op::Or>{});
        break;
    }
}

template <class E, class Draw> void WithPixels(const BasicImageRef<E>& image, Op op, Draw&& draw) {
    if (image.pixelStride == 1 && image.channels == 1)
        WithOp<Adjacent>(image, op, draw);
    else
        WithOp<Strided>(image, op, draw);
}

} // namespace ovantra::detail
