// Presses 1 ... 300 of the demo, timed per press: as the demo draws them, as two DrawEllipse
// calls per ellipse, and the floor that any rasterizer of the same pictures has to pay, the clear
// plus the fill spans and the outline pixels from flat arrays. Linked into both benchmark
// programs, so that every ratio comes from one run.
#include "bench/flat_picture.h"
#include "bench/press_fixture.h"
#include "raster/row_bitmap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

const std::vector<PressEllipse>& BenchEllipses() {
    static const std::vector<PressEllipse> ellipses = PressEllipses(BenchPresses);
    return ellipses;
}

// Runs press after press, one per iteration, starting over after the last.
template <class DrawOne> void TimePresses(benchmark::State& state, DrawOne&& drawOne) {
    const std::vector<PressEllipse>& ellipses = BenchEllipses();
    RowBitmap bitmap(PressSide, PressSide);
    std::int32_t edges[PressSide];
    std::size_t press = 0;
    for (auto _ : state) {
        ClearBmp(bitmap.Rows(), PressSide, PressSide);
        for (const PressEllipse& e : PressAt(ellipses, press)) drawOne(bitmap.Rows(), e, edges);
        press = press + 1 == BenchPresses ? 0 : press + 1;
        benchmark::DoNotOptimize(bitmap.Rows()[0]);
        benchmark::ClobberMemory();
    }
}

void BM_Presses(benchmark::State& state) {
    TimePresses(state, [](RowTable rows, const PressEllipse& e, std::int32_t* edges) {
        DrawPressEllipse(rows, e, edges, nullptr);
    });
}
BENCHMARK(BM_Presses)->Iterations(BenchIterations);

void BM_PressesTwoCalls(benchmark::State& state) {
    TimePresses(state, [](RowTable rows, const PressEllipse& e, std::int32_t* edges) {
        std::fill_n(edges, PressSide, NoEdge);
        DrawEllipse(rows, e.a, e.b, e.angle, e.cx, e.cy, e.colour, emFill, edges);
        DrawEllipse(rows, e.a, e.b, e.angle, e.cx, e.cy, 255 - e.colour, emSet, nullptr);
    });
}
BENCHMARK(BM_PressesTwoCalls)->Iterations(BenchIterations);

// Each press's final picture from flat arrays: the clear, then ellipse by ellipse the fill's
// spans by memset and the outline's pixels one store each, read off each ellipse drawn alone by
// the raw routine (emFill, then emSet), and checked against the press as BM_Presses draws it.
const std::vector<FlatPicture>& PressFloors() {
    static const std::vector<FlatPicture> floors = [] {
        RowBitmap scratch(PressSide, PressSide), drawn(PressSide, PressSide), written(PressSide, PressSide);
        std::int32_t edges[PressSide];
        std::vector<FlatPicture> result(BenchPresses);
        for (std::size_t press = 0; press < BenchPresses; ++press) {
            ClearBmp(drawn.Rows(), PressSide, PressSide);
            for (const PressEllipse& e : PressAt(BenchEllipses(), press)) {
                const EllipseExtent extent = MeasureEllipse(e.a, e.b, e.angle);
                const BlockBox box{e.cx - extent.halfWidth, e.cy - extent.halfHeight,
                                   e.cx + extent.halfWidth, e.cy + extent.halfHeight};
                const std::uint8_t fill = static_cast<std::uint8_t>(e.colour);
                const std::uint8_t outline = static_cast<std::uint8_t>(255 - e.colour);
                result[press].Add(
                    scratch.Rows()[0], PressSide, box, fill, outline,
                    [&] {
                        std::fill_n(edges, PressSide, NoEdge);
                        DrawEllipse(scratch.Rows(), e.a, e.b, e.angle, e.cx, e.cy, fill, emFill,
                                    edges);
                    },
                    [&] {
                        DrawEllipse(scratch.Rows(), e.a, e.b, e.angle, e.cx, e.cy, outline, emSet,
                                    nullptr);
                    });
                DrawPressEllipse(drawn.Rows(), e, edges, nullptr);
            }
            ClearBmp(written.Rows(), PressSide, PressSide);
            result[press].FillOutlined(written.Rows()[0]);
            if (written.Pixels() != drawn.Pixels())
                throw std::logic_error("the floor's picture of a press is not the press's");
        }
        return result;
    }();
    return floors;
}

void BM_PressesFloor(benchmark::State& state) {
    const std::vector<FlatPicture>& floors = PressFloors();
    RowBitmap bitmap(PressSide, PressSide);
    std::uint8_t* block = bitmap.Rows()[0];
    std::size_t press = 0;
    for (auto _ : state) {
        ClearBmp(bitmap.Rows(), PressSide, PressSide);
        floors[press].FillOutlined(block);
        press = press + 1 == BenchPresses ? 0 : press + 1;
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
    }
    std::size_t spans = 0, pixels = 0;
    for (const FlatPicture& f : floors) spans += f.SpanCount(), pixels += f.PixelCount();
    state.counters["spans_per_press"] = static_cast<double>(spans) / BenchPresses;
    state.counters["pixels_per_press"] = static_cast<double>(pixels) / BenchPresses;
}
BENCHMARK(BM_PressesFloor)->Iterations(BenchIterations);

} // namespace
