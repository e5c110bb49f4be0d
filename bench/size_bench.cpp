// The per-size benchmarks through the public API, Fill, Outline and FillOutlined, each beside
// its floor: the same picture written from flat arrays read off our own drawing, the fill's
// spans by memset and the outline's pixels one store each. OpenCV's columns are in
// peers/size_peer_bench.cpp. Linked into both benchmark programs.
#include "bench/flat_picture.h"
#include "bench/size_fixture.h"

#include <ovantra/ovantra.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

template <class Draw> void TimeCalls(benchmark::State& state, Draw draw) {
    const SizePicture p = MakeSizePicture(state);
    for (auto _ : state) {
        for (const ovantra::Ellipse& e : p.ellipses) draw(p.image, e);
        benchmark::ClobberMemory();
    }
    CountCalls(state);
}

void BM_SizeFill(benchmark::State& state) {
    TimeCalls(state, [](ovantra::ImageRef image, const ovantra::Ellipse& e) {
        ovantra::Fill(image, e, SizeFillColour);
    });
}
void BM_SizeOutline(benchmark::State& state) {
    TimeCalls(state, [](ovantra::ImageRef image, const ovantra::Ellipse& e) {
        ovantra::Outline(image, e, SizeOutlineColour);
    });
}
void BM_SizeFillOutlined(benchmark::State& state) {
    TimeCalls(state, [](ovantra::ImageRef image, const ovantra::Ellipse& e) {
        ovantra::FillOutlined(image, e, SizeFillColour, SizeOutlineColour);
    });
}
BENCHMARK(BM_SizeFill)->Apply(SizeArgs);
BENCHMARK(BM_SizeOutline)->Apply(SizeArgs);
BENCHMARK(BM_SizeFillOutlined)->Apply(SizeArgs);

// The picture's spans and outline pixels, read off each ellipse drawn alone into a scratch
// image, and checked: written shape by shape, they give FillOutlined's picture.
FlatPicture MakeFloor(const SizePicture& p) {
    const ovantra::ImageRef image = p.image;
    std::vector<std::uint8_t> scratch(static_cast<std::size_t>(image.height) * image.stride);
    const ovantra::ImageRef onScratch{scratch.data(), image.width, image.height, image.stride};
    FlatPicture floor;
    for (const ovantra::Ellipse& e : p.ellipses) {
        const ovantra::Box b = ovantra::Bounds(e);
        const BlockBox box{std::max<std::ptrdiff_t>(b.x0, 0), std::max<std::ptrdiff_t>(b.y0, 0),
                           std::min<std::ptrdiff_t>(b.x1, image.width - 1),
                           std::min<std::ptrdiff_t>(b.y1, image.height - 1)};
        floor.Add(
            scratch.data(), image.stride, box, SizeFillColour, SizeOutlineColour,
            [&] { ovantra::Fill(onScratch, e, SizeFillColour); },
            [&] { ovantra::Outline(onScratch, e, SizeOutlineColour); });
    }
    for (const ovantra::Ellipse& e : p.ellipses)
        ovantra::FillOutlined(onScratch, e, SizeFillColour, SizeOutlineColour);
    floor.FillOutlined(image.pixels);
    if (std::memcmp(scratch.data(), image.pixels, scratch.size()) != 0)
        throw std::logic_error("the floor's picture is not FillOutlined's");
    std::memset(image.pixels, 0, scratch.size());
    return floor;
}

// Made once per size, when first needed.
const FlatPicture& Floor(const benchmark::State& state, const SizePicture& p) {
    static std::map<std::pair<std::int64_t, std::int64_t>, FlatPicture> floors;
    const auto key = std::pair(state.range(0), state.range(1));
    auto found = floors.find(key);
    if (found == floors.end()) found = floors.emplace(key, MakeFloor(p)).first;
    return found->second;
}

template <class Write> void TimeFloor(benchmark::State& state, Write write) {
    const SizePicture p = MakeSizePicture(state);
    const FlatPicture& floor = Floor(state, p);
    for (auto _ : state) {
        write(floor, p.image.pixels);
        benchmark::ClobberMemory();
    }
    CountCalls(state);
}

void BM_SizeFillFloor(benchmark::State& state) {
    TimeFloor(state, [](const FlatPicture& f, std::uint8_t* block) { f.Fill(block); });
}
void BM_SizeOutlineFloor(benchmark::State& state) {
    TimeFloor(state, [](const FlatPicture& f, std::uint8_t* block) { f.Outline(block); });
}
void BM_SizeFillOutlinedFloor(benchmark::State& state) {
    TimeFloor(state, [](const FlatPicture& f, std::uint8_t* block) { f.FillOutlined(block); });
}
BENCHMARK(BM_SizeFillFloor)->Apply(SizeArgs);
BENCHMARK(BM_SizeOutlineFloor)->Apply(SizeArgs);
BENCHMARK(BM_SizeFillOutlinedFloor)->Apply(SizeArgs);

} // namespace
