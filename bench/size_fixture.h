// The pictures of the per-size benchmarks: one size of ellipse, a = 2 ... 8000 with b = a / 2 or
// b = a / 10 (at least 0.5), at 16 angles about the centre of an image just large enough. Every
// side of the comparison (our calls, OpenCV's, the floors) draws them into the same block, and
// reports the time per ellipse.
#pragma once

#include <ovantra/ovantra.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

inline constexpr int SizeAngleCount = 16;
inline constexpr std::uint8_t SizeFillColour = 7, SizeOutlineColour = 9;

// The arguments {a, a / b} of every per-size benchmark.
void SizeArgs(benchmark::internal::Benchmark* b);

struct SizePicture {
    double a, b;
    std::array<std::int32_t, SizeAngleCount> degrees; // whole degrees, counter-clockwise
    std::array<ovantra::Ellipse, SizeAngleCount> ellipses;
    ovantra::ImageRef image; // side x side, stride side, top row first
};

// The picture of the benchmark's arguments, its image zeroed. The image lies in one block shared
// by all pictures, so it is overwritten by the next one made.
SizePicture MakeSizePicture(const benchmark::State& state);

// Reports the time per ellipse drawn (per_call) beside the time per iteration of all 16.
void CountCalls(benchmark::State& state);
