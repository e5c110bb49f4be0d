// OpenCV drawing the work of our benchmarks: one press of the demo, and single outlines and
// fills by size, so that the README can set our times beside a general-purpose library's.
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
#include "app/core/press.h"
#include "app/core/random.h"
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

// Pixels where OpenCV's picture of the press differs from ours: a rough sense of agreement.
double DifferingPixels(const std::vector<PressEllipse>& ellipses, const cv::Mat& peer) {
    RowBitmap ours(PressSide, PressSide);
    std::int32_t edges[PressSide];
    ClearBmp(ours.Rows(), PressSide, PressSide);
    for (const PressEllipse& e : ellipses) DrawPressEllipse(ours.Rows(), e, edges, nullptr);
    const std::uint8_t* theirs = peer.ptr<std::uint8_t>(0);
    std::int64_t count = 0;
    for (std::size_t i = 0; i < ours.Pixels().size(); ++i) count += ours.Pixels()[i] != theirs[i];
    return static_cast<double>(count);
}

void BM_OpenCV_Press(benchmark::State& state) {
    const std::vector<PressEllipse> ellipses = FirstPressEllipses();
    cv::Mat image(PressSide, PressSide, CV_8UC1);
    for (auto _ : state) {
        image.setTo(cv::Scalar(0));
        for (const PressEllipse& e : ellipses) DrawPeerEllipse(image, e);
        benchmark::DoNotOptimize(image.data);
        benchmark::ClobberMemory();
    }
    state.counters["differing_pixels"] = DifferingPixels(ellipses, image);
}
BENCHMARK(BM_OpenCV_Press);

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
