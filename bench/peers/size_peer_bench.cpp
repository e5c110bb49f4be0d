// OpenCV's cv::ellipse on the pictures of the per-size benchmarks (size_bench.cpp): filled, one
// pixel wide with 8-connected lines, and both, per ellipse of the 16, into the same image.
//
// The ellipse is passed as a RotatedRect, the one form that takes fractional axes (a = 5,
// b = 2.5); OpenCV rounds the angle to whole degrees, and ours are whole. Its angle turns
// clockwise on an image with the top row first, ours counter-clockwise, hence the minus sign.
#include "bench/centre_bench.h"
#include "bench/size_fixture.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cstddef>

namespace {

enum class Paint { Fill, Outline, FillOutlined };

void TimeOpenCV(benchmark::State& state, Paint paint) {
    const SizePicture p = MakeSizePicture(state);
    cv::Mat image(p.image.height, p.image.width, CV_8UC1, p.image.pixels,
                  static_cast<std::size_t>(p.image.stride));
    std::array<cv::RotatedRect, SizeAngleCount> boxes;
    for (int k = 0; k < SizeAngleCount; ++k)
        boxes[k] = cv::RotatedRect(
            cv::Point2f(static_cast<float>(p.ellipses[k].cx), static_cast<float>(p.ellipses[k].cy)),
            cv::Size2f(static_cast<float>(2 * p.a), static_cast<float>(2 * p.b)),
            static_cast<float>(-p.degrees[k]));
    const cv::Scalar fill(SizeFillColour), outline(SizeOutlineColour);
    for (auto _ : state) {
        for (const cv::RotatedRect& box : boxes) {
            if (paint != Paint::Outline) cv::ellipse(image, box, fill, cv::FILLED, cv::LINE_8);
            if (paint != Paint::Fill) cv::ellipse(image, box, outline, 1, cv::LINE_8);
        }
        benchmark::ClobberMemory();
    }
    CountCalls(state);
}

void BM_SizeFillOpenCV(benchmark::State& state) {
    TimeOpenCV(state, Paint::Fill);
}
void BM_SizeOutlineOpenCV(benchmark::State& state) {
    TimeOpenCV(state, Paint::Outline);
}
void BM_SizeFillOutlinedOpenCV(benchmark::State& state) {
    TimeOpenCV(state, Paint::FillOutlined);
}
BENCHMARK(BM_SizeFillOpenCV)->Apply(SizeArgs);
BENCHMARK(BM_SizeOutlineOpenCV)->Apply(SizeArgs);
BENCHMARK(BM_SizeFillOutlinedOpenCV)->Apply(SizeArgs);

} // namespace

// OpenCV's fill with sub-pixel coordinates (shift = 8: centre and axes in 1/256 pixel), beside
// BM_CentreFill (centre_bench.cpp) on the same ellipses.
namespace {

void BM_CentreFillOpenCV(benchmark::State& state) {
    const SizePicture p = MakeSizePicture(state);
    cv::Mat image(p.image.height, p.image.width, CV_8UC1, p.image.pixels,
                  static_cast<std::size_t>(p.image.stride));
    const auto ellipses = CentreEllipses(p);
    std::array<cv::Point, SizeAngleCount> centres;
    std::array<cv::Size, SizeAngleCount> axes;
    for (int k = 0; k < SizeAngleCount; ++k) {
        centres[k] = cv::Point(static_cast<int>(ellipses[k].cx * 256 + 0.5),
                               static_cast<int>(ellipses[k].cy * 256 + 0.5));
        axes[k] = cv::Size(static_cast<int>(ellipses[k].a * 256 + 0.5),
                           static_cast<int>(ellipses[k].b * 256 + 0.5));
    }
    const cv::Scalar fill(SizeFillColour);
    for (auto _ : state) {
        for (int k = 0; k < SizeAngleCount; ++k)
            cv::ellipse(image, centres[k], axes[k], -p.degrees[k], 0, 360, fill, cv::FILLED,
                        cv::LINE_8, 8);
        benchmark::ClobberMemory();
    }
    CountCalls(state);
}
BENCHMARK(BM_CentreFillOpenCV)->Apply(CentreArgs);

} // namespace
