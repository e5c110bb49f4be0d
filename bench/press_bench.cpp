// Single outlines and fills by size; the presses are timed in presses_bench.cpp.
#include "raster/raster.h"
#include "raster/row_bitmap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numbers>
#include <vector>

namespace {

// One ellipse of semi-axes A and A/2 at 30 degrees, centred in a bitmap just large enough.
void DrawOne(benchmark::State& state, EllipseMode mode) {
    const double a = static_cast<double>(state.range(0)), b = a / 2;
    const double angle = std::numbers::pi / 6;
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

void BM_Outline(benchmark::State& state) {
    DrawOne(state, emSet);
}
void BM_Fill(benchmark::State& state) {
    DrawOne(state, emFill);
}
BENCHMARK(BM_Outline)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);
BENCHMARK(BM_Fill)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);

} // namespace
