// The library's checked, clipped drawing against the raw routine: the demo press's ellipses
// through FillOutlined, through the raw pair of calls and through the raw single call, single
// outlines and fills by size, and a huge ellipse of which a short arc shows in a 1000 x 1000 image.
#include "bench/press_fixture.h"
#include "raster/ellipse_setup.h"
#include "raster/plot_ellipse.h"
#include "raster/row_bitmap.h"

#include <ovantra/ovantra.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

// A row bitmap seen as an image: its block holds the bottom row first, so the image's top row
// is the block's last and the stride is negative. Both ways draw into the same bytes.
ovantra::ImageRef AsImage(RowBitmap& bitmap) {
    return {bitmap.Rows()[bitmap.Height() - 1], bitmap.Width(), bitmap.Height(),
            -static_cast<std::ptrdiff_t>(bitmap.Width())};
}

ovantra::Ellipse InImage(const PressEllipse& e) {
    return {e.cx, PressSide - 1 - e.cy, e.a, e.b, e.angle};
}

// The raw routine's pair of calls: a fill, then an outline.
void DrawRawPair(RowTable rows, const PressEllipse& e, std::int32_t* edges) {
    std::fill_n(edges, PressSide, NoEdge);
    DrawEllipse(rows, e.a, e.b, e.angle, e.cx, e.cy, e.colour, emFill, edges);
    DrawEllipse(rows, e.a, e.b, e.angle, e.cx, e.cy, 255 - e.colour, emSet, nullptr);
}

void BM_RawPair(benchmark::State& state) {
    const std::vector<PressEllipse> ellipses = FirstPressEllipses();
    RowBitmap bitmap(PressSide, PressSide);
    std::int32_t edges[PressSide];
    for (auto _ : state) {
        for (const PressEllipse& e : ellipses) DrawRawPair(bitmap.Rows(), e, edges);
        benchmark::DoNotOptimize(bitmap.Rows()[0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawPair);

// The raw routine's single call for both, on which FillOutlined is built.
void BM_RawFilled(benchmark::State& state) {
    const std::vector<PressEllipse> ellipses = FirstPressEllipses();
    RowBitmap bitmap(PressSide, PressSide);
    std::int32_t edges[PressSide];
    for (auto _ : state) {
        for (const PressEllipse& e : ellipses) DrawPressEllipse(bitmap.Rows(), e, edges, nullptr);
        benchmark::DoNotOptimize(bitmap.Rows()[0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawFilled);

void BM_FillOutlined(benchmark::State& state) {
    const std::vector<PressEllipse> ellipses = FirstPressEllipses();
    RowBitmap bitmap(PressSide, PressSide), raw(PressSide, PressSide);
    std::int32_t edges[PressSide];
    for (const PressEllipse& e : ellipses) {
        DrawRawPair(raw.Rows(), e, edges);
        ovantra::FillOutlined(AsImage(bitmap), InImage(e), static_cast<std::uint8_t>(e.colour),
                              static_cast<std::uint8_t>(255 - e.colour));
    }
    if (bitmap.Pixels() != raw.Pixels()) throw std::logic_error("FillOutlined drew other pixels");
    for (auto _ : state) {
        for (const PressEllipse& e : ellipses)
            ovantra::FillOutlined(AsImage(bitmap), InImage(e), static_cast<std::uint8_t>(e.colour),
                                  static_cast<std::uint8_t>(255 - e.colour));
        benchmark::DoNotOptimize(bitmap.Rows()[0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillOutlined);

// As BM_Outline and BM_Fill: semi-axes A and A/2 at 30 degrees, in an image just large enough.
void DrawOne(benchmark::State& state, bool fill) {
    const double a = static_cast<double>(state.range(0));
    const std::int32_t side = 2 * static_cast<std::int32_t>(a) + 8;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side);
    const ovantra::ImageRef image{pixels.data(), side, side, side};
    const ovantra::Ellipse e{side / 2, side / 2, a, a / 2, std::numbers::pi / 6};
    for (auto _ : state) {
        if (fill) {
            ovantra::Fill(image, e, 7);
        } else {
            ovantra::Outline(image, e, 7);
        }
        benchmark::ClobberMemory();
    }
}
void BM_LibraryOutline(benchmark::State& state) {
    DrawOne(state, false);
}
void BM_LibraryFill(benchmark::State& state) {
    DrawOne(state, true);
}
BENCHMARK(BM_LibraryOutline)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);
BENCHMARK(BM_LibraryFill)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);

// a = 100,000, b = 60,000 at 0.3 rad, centred so that its outline passes through the middle of
// a 1000 x 1000 image: an arc of about 1000 of its roughly 500,000 traced points shows.
constexpr double HugeA = 100000, HugeB = 60000, HugeAngle = 0.3;
constexpr std::int32_t Side = 1000;

ovantra::Ellipse HugeThroughTheMiddle() {
    const double t = 1.0; // a point of the outline, by its parameter
    const double x =
        HugeA * std::cos(t) * std::cos(HugeAngle) - HugeB * std::sin(t) * std::sin(HugeAngle);
    const double y =
        HugeA * std::cos(t) * std::sin(HugeAngle) + HugeB * std::sin(t) * std::cos(HugeAngle);
    return {Side / 2 - static_cast<std::int32_t>(std::lround(x)),
            Side / 2 + static_cast<std::int32_t>(std::lround(y)), HugeA, HugeB, HugeAngle};
}

enum class Call { Outline, Fill, FillOutlined };

void BM_PartlyVisible(benchmark::State& state) {
    const Call call = static_cast<Call>(state.range(0));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Side) * Side);
    const ovantra::ImageRef image{pixels.data(), Side, Side, Side};
    const ovantra::Ellipse e = HugeThroughTheMiddle();
    for (auto _ : state) {
        switch (call) {
        case Call::Outline:
            ovantra::Outline(image, e, 7);
            break;
        case Call::Fill:
            ovantra::Fill(image, e, 7);
            break;
        case Call::FillOutlined:
            ovantra::FillOutlined(image, e, 7, 9);
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(call == Call::Outline ? "Outline"
                   : call == Call::Fill  ? "Fill"
                                         : "FillOutlined");
}
BENCHMARK(BM_PartlyVisible)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The floor of the partly visible ellipse: its set-up and trace with a plot that only counts.
void BM_HugeTraceOnly(benchmark::State& state) {
    std::int64_t points = 0;
    for (auto _ : state) {
        const EllipseGeometry g = ComputeEllipseGeometry(HugeA, HugeB, HugeAngle);
        std::int64_t* counter = &points;
        auto count = [counter](std::int32_t, std::int32_t) { ++*counter; };
        benchmark::DoNotOptimize(PlotEllipse(g, count));
        benchmark::ClobberMemory();
    }
    state.counters["points"] =
        benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HugeTraceOnly)->Unit(benchmark::kMicrosecond);

// Wholly outside: the checks and a comparison of the centre with a.
void BM_WhollyOutside(benchmark::State& state) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Side) * Side);
    const ovantra::ImageRef image{pixels.data(), Side, Side, Side};
    const ovantra::Ellipse e{-200000, 500, HugeA, HugeB, HugeAngle};
    for (auto _ : state) {
        ovantra::FillOutlined(image, e, 7, 9);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WhollyOutside);

} // namespace
