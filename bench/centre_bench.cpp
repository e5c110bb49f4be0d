// The centre rule's fill (SubpixelEllipse) beside the trace's fill of the same ellipses and a
// floor, the same spans written by memset from a list read off the centre rule's own drawing.
// The pictures are those of size_bench.cpp (16 angles, b = a / 2 or a / 10) with the centre
// moved off the pixel grid by (0.37, 0.61) for the centre rule. OpenCV's sub-pixel fill is in
// peers/size_peer_bench.cpp.
#include "bench/centre_bench.h"
#include "bench/size_fixture.h"

#include <ovantra/ovantra.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <utility>
#include <vector>

void CentreArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"a", "a_over_b"});
    for (std::int64_t a : {2, 5, 20, 100, 500, 2000, 3000})
        for (std::int64_t aOverB : {2, 10}) b->Args({a, aOverB});
}

std::array<ovantra::SubpixelEllipse, SizeAngleCount> CentreEllipses(const SizePicture& p) {
    std::array<ovantra::SubpixelEllipse, SizeAngleCount> out{};
    for (int k = 0; k < SizeAngleCount; ++k) {
        const ovantra::Ellipse& e = p.ellipses[k];
        out[k] = {e.cx + CentreOffsetX, e.cy + CentreOffsetY, e.a, e.b, e.angle};
    }
    return out;
}

namespace {

void BM_CentreFill(benchmark::State& state) {
    const SizePicture p = MakeSizePicture(state);
    const auto ellipses = CentreEllipses(p);
    for (auto _ : state) {
        for (const ovantra::SubpixelEllipse& e : ellipses) ovantra::Fill(p.image, e, SizeFillColour);
        benchmark::ClobberMemory();
    }
    CountCalls(state);
}

void BM_CentreTraceFill(benchmark::State& state) {
    const SizePicture p = MakeSizePicture(state);
    for (auto _ : state) {
        for (const ovantra::Ellipse& e : p.ellipses) ovantra::Fill(p.image, e, SizeFillColour);
        benchmark::ClobberMemory();
    }
    CountCalls(state);
}

// The centre rule's spans, listed once, written by memset: what any fill of these pixels costs.
void BM_CentreFillSpansFloor(benchmark::State& state) {
    const SizePicture p = MakeSizePicture(state);
    std::vector<std::vector<ovantra::Span>> spans;
    for (const ovantra::SubpixelEllipse& e : CentreEllipses(p)) spans.push_back(ovantra::FillSpans(e));
    for (auto _ : state) {
        for (const auto& list : spans)
            for (const ovantra::Span& s : list)
                std::memset(p.image.pixels + static_cast<std::ptrdiff_t>(s.y) * p.image.stride + s.x0,
                            SizeFillColour, static_cast<std::size_t>(s.x1 - s.x0) + 1);
        benchmark::ClobberMemory();
    }
    CountCalls(state);
}

BENCHMARK(BM_CentreFill)->Apply(CentreArgs);
BENCHMARK(BM_CentreTraceFill)->Apply(CentreArgs);
BENCHMARK(BM_CentreFillSpansFloor)->Apply(CentreArgs);

} // namespace
