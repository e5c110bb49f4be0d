// The centre rule's benchmark pictures, shared with the OpenCV comparison in peers/.
#pragma once

#include "bench/size_fixture.h"

#include <ovantra/ovantra.h>

#include <benchmark/benchmark.h>

#include <array>

// The centre's offset from the pixel grid in the centre rule's pictures.
inline constexpr double CentreOffsetX = 0.37, CentreOffsetY = 0.61;

// The arguments {a, a / b}: a = 2 ... 3000.
void CentreArgs(benchmark::internal::Benchmark* b);

// The picture's ellipses with the centre moved off the grid.
std::array<ovantra::SubpixelEllipse, SizeAngleCount> CentreEllipses(const SizePicture& p);
