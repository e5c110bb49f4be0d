// Presses 1 ... 300 of the demo, timed per press: as the demo draws them, as two DrawEllipse
// calls per ellipse, and the floor that any rasterizer of the same pictures has to pay, the clear
// plus the filled spans as bare memsets. Linked into both benchmark programs, so that every
// ratio comes from one run.
#include "bench/press_fixture.h"
#include "raster/ellipse_setup.h"
#include "raster/row_bitmap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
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

// A filled span as an offset into the pixel block: 8 bytes, so that the 660,000 spans of the
// 300 presses stream from memory at little cost.
struct Span {
    std::uint32_t offset;
    std::uint16_t length;
    std::uint8_t colour;
};

struct PressSpans {
    std::vector<Span> spans;
    std::vector<std::size_t> pressStart; // spans of press k: pressStart[k] ... pressStart[k + 1]
};

PressSpans ComputePressSpans(RowBitmap& bitmap) {
    PressSpans result;
    std::int32_t edges[PressSide];
    const std::uint8_t* block = bitmap.Rows()[0];
    for (std::size_t press = 0; press < BenchPresses; ++press) {
        result.pressStart.push_back(result.spans.size());
        for (const PressEllipse& e : PressAt(BenchEllipses(), press)) {
            std::fill_n(edges, PressSide, NoEdge);
            DrawEllipse(bitmap.Rows(), e.a, e.b, e.angle, e.cx, e.cy, e.colour, emEdges, edges);
            const std::int32_t h = ComputeEllipseGeometry(e.a, e.b, e.angle).h;
            // The rows that emFill sets from this table: row h - i from the mirror of entry
            // 2h - i to entry i, leaving out a row whose mirror has no edge and ending at the
            // first row without one of its own.
            for (std::int32_t i = 0; i <= 2 * h; ++i) {
                const std::int32_t mirrored = edges[2 * h - i], right = edges[i];
                if (mirrored == NoEdge) continue;
                if (right == NoEdge) break;
                const std::uint8_t* start = bitmap.Rows()[e.cy + h - i] + e.cx - mirrored;
                result.spans.push_back(
                    {static_cast<std::uint32_t>(start - block),
                     static_cast<std::uint16_t>(std::max(right + mirrored, 0) + 1),
                     static_cast<std::uint8_t>(e.colour)});
            }
        }
    }
    result.pressStart.push_back(result.spans.size());
    return result;
}

void BM_PressesFloor(benchmark::State& state) {
    RowBitmap bitmap(PressSide, PressSide);
    static const PressSpans spans = ComputePressSpans(bitmap);
    std::uint8_t* block = bitmap.Rows()[0];
    std::size_t press = 0;
    for (auto _ : state) {
        ClearBmp(bitmap.Rows(), PressSide, PressSide);
        const Span* end = spans.spans.data() + spans.pressStart[press + 1];
        for (const Span* s = spans.spans.data() + spans.pressStart[press]; s != end; ++s)
            std::memset(block + s->offset, s->colour, s->length);
        press = press + 1 == BenchPresses ? 0 : press + 1;
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
    }
    state.counters["spans_per_press"] =
        static_cast<double>(spans.spans.size()) / static_cast<double>(BenchPresses);
}
BENCHMARK(BM_PressesFloor)->Iterations(BenchIterations);

} // namespace
