// Fill and FillOutlined on images of wider pixels, each beside its floor: the per-size pictures
// (size_fixture.h) at a = 100, 500 and 2000 with b = a / 2, drawn on a single-channel image of
// uint8, uint16, uint32, uint64, float or double, and on an interleaved three-channel uint8
// image (RGB). The floor writes the same spans and outline pixels of that type from flat arrays
// read off our own 8-bit drawing (flat_picture.h): std::fill_n per span, one store per outline
// pixel, or for RGB three stores per pixel. The time per pixel type against uint8's says what
// the element size costs the library, and against its floor what is left beyond writing the
// elements. Linked into both benchmark programs.
#include "bench/flat_picture.h"
#include "bench/size_fixture.h"
#include "raster/span_bytes.h"

#include <ovantra/ovantra.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t LargestA = 2000;

void PixelTypeArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"a", "a_over_b"});
    for (std::int64_t a : {100, 500, static_cast<int>(LargestA)}) b->Args({a, 2});
}

// Large enough for the largest picture in the widest pixels (side 2a + 8, eight bytes a pixel, or
// three channels of one); its pages are touched only as pictures use them.
void* SharedBlock() {
    constexpr std::size_t Side = 2 * LargestA + 8;
    static const std::unique_ptr<std::uint64_t[]> block(new std::uint64_t[Side * Side]);
    return block.get();
}

// The 8-bit picture of FillOutlined, and the writes that make it.
struct Floor {
    FlatPicture writes;
    std::vector<std::uint8_t> picture;
};

// Read off each ellipse drawn alone into a scratch image, as the size benchmark's floor is, and
// checked to give FillOutlined's picture. Made once per size, when first needed.
const Floor& FloorOf(const benchmark::State& state, const SizePicture& p) {
    static std::map<std::int64_t, Floor> floors;
    auto found = floors.find(state.range(0));
    if (found != floors.end()) return found->second;
    const ovantra::ImageRef image = p.image;
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(image.height) * image.stride);
    const ovantra::ImageRef onScratch{scratch.data(), image.width, image.height, image.stride};
    Floor floor;
    for (const ovantra::Ellipse& e : p.ellipses) {
        const ovantra::Box b = ovantra::Bounds(e);
        const BlockBox box{std::max<std::ptrdiff_t>(b.x0, 0), std::max<std::ptrdiff_t>(b.y0, 0),
                           std::min<std::ptrdiff_t>(b.x1, image.width - 1),
                           std::min<std::ptrdiff_t>(b.y1, image.height - 1)};
        floor.writes.Add(
            scratch.data(), image.stride, box, SizeFillColour, SizeOutlineColour,
            [&] { ovantra::Fill(onScratch, e, SizeFillColour); },
            [&] { ovantra::Outline(onScratch, e, SizeOutlineColour); });
    }
    for (const ovantra::Ellipse& e : p.ellipses)
        ovantra::FillOutlined(onScratch, e, SizeFillColour, SizeOutlineColour);
    std::vector<std::uint8_t> written(scratch.size(), 0);
    floor.writes.ForEachWrite(
        true,
        [&](std::size_t offset, std::size_t length, std::uint8_t colour) {
            std::fill_n(written.data() + offset, length, colour);
        },
        [&](std::size_t offset, std::uint8_t colour) { written[offset] = colour; });
    if (written != scratch) throw std::logic_error("the floor's picture is not FillOutlined's");
    floor.picture = std::move(scratch);
    return floors.emplace(state.range(0), std::move(floor)).first->second;
}

// The picture's image in pixels of T with channels interleaved channels, zeroed.
template <class T>
ovantra::BasicImageRef<T> TypedImage(const SizePicture& p, std::int32_t channels) {
    T* const pixels = static_cast<T*>(SharedBlock());
    const std::size_t elements =
        static_cast<std::size_t>(p.image.height) * p.image.stride * channels;
    std::fill_n(pixels, elements, T{});
    return {pixels, p.image.width, p.image.height, p.image.stride * channels, channels, channels,
            1};
}

template <class T> ovantra::BasicColour<T> ColourOf(std::uint8_t value, std::int32_t channels) {
    // RGB: a different value in each channel, as a colour has.
    ovantra::BasicColour<T> colour(static_cast<T>(value));
    for (std::int32_t c = 1; c < channels; ++c) colour.values[c] = static_cast<T>(value + 16 * c);
    colour.channels = channels;
    return colour;
}

// After the timed calls: the image holds the 8-bit picture in T, channel by channel, or the
// benchmark is reported as an error. A check of the drawing and of the floor alike.
template <class T>
void CheckPicture(benchmark::State& state, const ovantra::BasicImageRef<T>& image,
                  const std::vector<std::uint8_t>& picture, std::int32_t channels) {
    for (std::size_t i = 0; i < picture.size(); ++i)
        for (std::int32_t c = 0; c < channels; ++c) {
            const T expected = picture[i] == 0 ? T{} : static_cast<T>(picture[i] + 16 * c);
            if (image.pixels[i * static_cast<std::size_t>(channels) + c] != expected) {
                state.SkipWithError(
                    ("pixel " + std::to_string(i) + " is not the 8-bit picture's").c_str());
                return;
            }
        }
}

template <class T, int Channels> void BM_PixelFill(benchmark::State& state) {
    const SizePicture p = MakeSizePicture(state);
    const ovantra::BasicImageRef<T> image = TypedImage<T>(p, Channels);
    const auto fill = ColourOf<T>(SizeFillColour, Channels);
    for (auto _ : state) {
        for (const ovantra::Ellipse& e : p.ellipses) ovantra::Fill<T>(image, e, fill);
        benchmark::ClobberMemory();
    }
    CountCalls(state);
}

template <class T, int Channels> void BM_PixelFillOutlined(benchmark::State& state) {
    const SizePicture p = MakeSizePicture(state);
    const Floor& floor = FloorOf(state, p);
    const ovantra::BasicImageRef<T> image = TypedImage<T>(p, Channels);
    const auto fill = ColourOf<T>(SizeFillColour, Channels);
    const auto outline = ColourOf<T>(SizeOutlineColour, Channels);
    for (auto _ : state) {
        for (const ovantra::Ellipse& e : p.ellipses)
            ovantra::FillOutlined<T>(image, e, fill, outline);
        benchmark::ClobberMemory();
    }
    CountCalls(state);
    CheckPicture(state, image, floor.picture, Channels);
}

// The floor's writes in pixels of T: a run of one channel by memset for bytes and by 16-byte
// stores of the repeated pixel for wider ones (fill_n stores a pixel an instruction at -O2), of
// several channels one store each.
template <class T, int Channels> struct TypedWrites {
    T* block;
    void Span(std::size_t offset, std::size_t length, std::uint8_t colour) const {
        if constexpr (Channels == 1) {
            const T value = static_cast<T>(colour);
            if constexpr (sizeof(T) == 1) {
                std::memset(block + offset, colour, length);
            } else if (length * sizeof(T) >= 16) {
                unsigned char bytes[8];
                for (std::size_t i = 0; i < 8; i += sizeof(T))
                    std::memcpy(bytes + i, &value, sizeof(T));
                std::uint64_t word;
                std::memcpy(&word, bytes, 8);
                span_bytes::SetWords(reinterpret_cast<std::uint8_t*>(block + offset),
                                     length * sizeof(T), word);
            } else {
                for (std::size_t i = 0; i < length; ++i) block[offset + i] = value;
            }
        } else {
            T* p = block + offset * Channels;
            for (std::size_t i = 0; i < length; ++i, p += Channels)
                for (int c = 0; c < Channels; ++c) p[c] = static_cast<T>(colour + 16 * c);
        }
    }
    void Pixel(std::size_t offset, std::uint8_t colour) const {
        for (int c = 0; c < Channels; ++c)
            block[offset * Channels + c] = static_cast<T>(colour + 16 * c);
    }
};

template <class T, int Channels> void TimeFloor(benchmark::State& state, bool outlines) {
    const SizePicture p = MakeSizePicture(state);
    const Floor& floor = FloorOf(state, p);
    const ovantra::BasicImageRef<T> image = TypedImage<T>(p, Channels);
    const TypedWrites<T, Channels> writes{image.pixels};
    for (auto _ : state) {
        floor.writes.ForEachWrite(
            outlines,
            [writes](std::size_t offset, std::size_t length, std::uint8_t colour) {
                writes.Span(offset, length, colour);
            },
            [writes](std::size_t offset, std::uint8_t colour) { writes.Pixel(offset, colour); });
        benchmark::ClobberMemory();
    }
    CountCalls(state);
    if (outlines) CheckPicture(state, image, floor.picture, Channels);
}

template <class T, int Channels> void BM_PixelFillFloor(benchmark::State& state) {
    TimeFloor<T, Channels>(state, false);
}
template <class T, int Channels> void BM_PixelFillOutlinedFloor(benchmark::State& state) {
    TimeFloor<T, Channels>(state, true);
}

#define OVANTRA_PIXEL_BENCHMARKS(T, Channels)                                                      \
    BENCHMARK_TEMPLATE(BM_PixelFill, T, Channels)->Apply(PixelTypeArgs);                           \
    BENCHMARK_TEMPLATE(BM_PixelFillFloor, T, Channels)->Apply(PixelTypeArgs);                      \
    BENCHMARK_TEMPLATE(BM_PixelFillOutlined, T, Channels)->Apply(PixelTypeArgs);                   \
    BENCHMARK_TEMPLATE(BM_PixelFillOutlinedFloor, T, Channels)->Apply(PixelTypeArgs)

OVANTRA_PIXEL_BENCHMARKS(std::uint8_t, 1);
OVANTRA_PIXEL_BENCHMARKS(std::uint16_t, 1);
OVANTRA_PIXEL_BENCHMARKS(std::uint32_t, 1);
OVANTRA_PIXEL_BENCHMARKS(std::uint64_t, 1);
OVANTRA_PIXEL_BENCHMARKS(float, 1);
OVANTRA_PIXEL_BENCHMARKS(double, 1);
OVANTRA_PIXEL_BENCHMARKS(std::uint8_t, 3);

} // namespace
