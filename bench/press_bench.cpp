// Single outlines and fills by size, ordinary and thin; the presses are timed in
// presses_bench.cpp.
#include "raster/ellipse_setup.h"
#include "raster/raster.h"
#include "raster/row_bitmap.h"
#include "raster/thin_ellipse.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numbers>
#include <vector>

namespace {

// One ellipse centred in a bitmap just large enough.
void DrawOne(benchmark::State& state, EllipseMode mode, double a, double b, double angle) {
    const std::int32_t side = 2 * static_cast<std::int32_t>(a) + 8;
    RowBitmap bitmap(side, side);
    std::vector<std::int32_t> edges(static_cast<std::size_t>(side), NoEdge);
    for (auto _ : state) {
        if (mode == emFill) std::fill(edges.begin(), edges.end(), NoEdge);
        benchmark::DoNotOptimize(
            DrawEllipse(bitmap.Rows(), a, b, angle, side / 2, side / 2, 7, mode, edges.data()));
        benchmark::ClobberMemory();
    }
}

double Degrees(std::int64_t d) {
    return static_cast<double>(d) * std::numbers::pi / 180;
}

// BM_Outline/A and BM_Fill/A: semi-axes A and A / 2 at 30 degrees.
void BM_Outline(benchmark::State& state) {
    const double a = static_cast<double>(state.range(0));
    DrawOne(state, emSet, a, a / 2, std::numbers::pi / 6);
}
void BM_Fill(benchmark::State& state) {
    const double a = static_cast<double>(state.range(0));
    DrawOne(state, emFill, a, a / 2, std::numbers::pi / 6);
}
BENCHMARK(BM_Outline)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);
BENCHMARK(BM_Fill)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);

// BM_Outline/A/B/D and BM_Fill/A/B/D: semi-axes A and B at D degrees. With b = 2 at 30 degrees
// the trace would lose the tips from A = 100 on, so these are drawn row by row; at 45 degrees
// the trace of the same ellipses completes, after a dry run that BM_TipCheck times alone.
void BM_OutlineThin(benchmark::State& state) {
    DrawOne(state, emSet, static_cast<double>(state.range(0)), static_cast<double>(state.range(1)),
            Degrees(state.range(2)));
}
void BM_FillThin(benchmark::State& state) {
    DrawOne(state, emFill, static_cast<double>(state.range(0)), static_cast<double>(state.range(1)),
            Degrees(state.range(2)));
}
void ThinArgs(benchmark::internal::Benchmark* b) {
    for (std::int64_t degrees : {30, 45})
        for (std::int64_t a : {10, 100, 1000, 4000}) b->Args({a, 2, degrees});
}
BENCHMARK(BM_OutlineThin)->Name("BM_Outline")->Apply(ThinArgs);
BENCHMARK(BM_FillThin)->Name("BM_Fill")->Apply(ThinArgs);

void BM_TipCheck(benchmark::State& state) {
    const double a = static_cast<double>(state.range(0)), b = static_cast<double>(state.range(1));
    const double angle = Degrees(state.range(2));
    const EllipseGeometry g = ComputeEllipseGeometry(a, b, angle);
    for (auto _ : state) benchmark::DoNotOptimize(thin_ellipse::TraceLosesTip(a, b, g));
}
BENCHMARK(BM_TipCheck)->Args({100, 2, 45})->Args({1000, 2, 45})->Args({4000, 2, 45});

} // namespace
