// OpenCV drawing the work of our benchmarks: presses 1 ... 300 of the demo, and single outlines
// and fills by size, so that the README can set our times beside a general-purpose library's.
//
// Frame: the Mat's row r is our row y = r, so its memory holds the picture bottom row first,
// byte for byte as RowBitmap does. cv::ellipse turns the axes by the standard rotation in its
// (x, row) coordinates; with rows counted upward that rotation is counter-clockwise, as ours is,
// so centre and angle pass through unchanged. (Shown with row 0 on top, as OpenCV usually is, a
// positive angle turns clockwise on the screen: the same picture would need centre row
// 399 - cy and angle -degrees.)
//
// The comparison is not like for like, and that is part of it: cv::ellipse takes whole-pixel
// axes, rounds the angle to whole degrees, and draws a polygon through points of the ellipse a
// few degrees apart rather than tracing the curve itself. The press's axes and angles
// are whole numbers, so nothing is rounded away there.
#include "press/press.h"
#include "bench/press_fixture.h"
#include "raster/row_bitmap.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <vector>

namespace {

void DrawPeerEllipse(cv::Mat& image, const PressEllipse& e) {
    const cv::Point centre(e.cx, e.cy);
    const cv::Size axes(static_cast<int>(e.a), static_cast<int>(e.b));
    const double degrees = e.degrees;
    cv::ellipse(image, centre, axes, degrees, 0, 360, cv::Scalar(e.colour), -1, cv::LINE_8);
    cv::ellipse(image, centre, axes, degrees, 0, 360, cv::Scalar(255 - e.colour), 1, cv::LINE_8);
}

// Pixels where OpenCV's picture of a press differs from ours, averaged over the presses: a rough
// sense of agreement.
double MeanDifferingPixels(const std::vector<PressEllipse>& ellipses) {
    RowBitmap ours(PressSide, PressSide);
    cv::Mat theirs(PressSide, PressSide, CV_8UC1);
    std::int32_t edges[PressSide];
    std::int64_t count = 0;
    for (std::size_t press = 0; press < BenchPresses; ++press) {
        ClearBmp(ours.Rows(), PressSide, PressSide);
        theirs.setTo(cv::Scalar(0));
        for (const PressEllipse& e : PressAt(ellipses, press)) {
            DrawPressEllipse(ours.Rows(), e, edges, nullptr);
            DrawPeerEllipse(theirs, e);
        }
        const std::uint8_t* peer = theirs.ptr<std::uint8_t>(0);
        for (std::size_t i = 0; i < ours.Pixels().size(); ++i) count += ours.Pixels()[i] != peer[i];
    }
    return static_cast<double>(count) / BenchPresses;
}

// Presses 1 ... 300, one per iteration, as BM_Presses runs them.
void BM_PressesOpenCV(benchmark::State& state) {
    static const std::vector<PressEllipse> ellipses = PressEllipses(BenchPresses);
    static const double differing = MeanDifferingPixels(ellipses);
    cv::Mat image(PressSide, PressSide, CV_8UC1);
    std::size_t press = 0;
    for (auto _ : state) {
        image.setTo(cv::Scalar(0));
        for (const PressEllipse& e : PressAt(ellipses, press)) DrawPeerEllipse(image, e);
        press = press + 1 == BenchPresses ? 0 : press + 1;
        benchmark::DoNotOptimize(image.data);
        benchmark::ClobberMemory();
    }
    state.counters["differing_pixels"] = differing;
}
BENCHMARK(BM_PressesOpenCV)->Iterations(BenchIterations);

// One ellipse of semi-axes A and A/2 at 30 degrees, centred in an image just large enough, as
// our BM_Outline and BM_Fill draw it.
void DrawOne(benchmark::State& state, int thickness) {
    const int a = static_cast<int>(state.range(0)), b = a / 2;
    const int side = 2 * a + 8;
    cv::Mat image(side, side, CV_8UC1, cv::Scalar(0));
    for (auto _ : state) {
        cv::ellipse(image, cv::Point(side / 2, side / 2), cv::Size(a, b), 30.0, 0, 360,
                    cv::Scalar(7), thickness, cv::LINE_8);
        benchmark::DoNotOptimize(image.data);
        benchmark::ClobberMemory();
    }
}

void BM_OpenCV_Outline(benchmark::State& state) {
    DrawOne(state, 1);
}
void BM_OpenCV_Fill(benchmark::State& state) {
    DrawOne(state, -1);
}
BENCHMARK(BM_OpenCV_Outline)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);
BENCHMARK(BM_OpenCV_Fill)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);

} // namespace
