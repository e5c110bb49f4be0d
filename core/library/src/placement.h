// Where an ellipse lies against an image, and its set-up.
#pragma once

#include <ovantra/ovantra.h>

#include "raster/ellipse_setup.h"

#include <cstdint>

namespace ovantra::detail {

// The ellipse in the raw routine's terms: a >= b, the centre widened to 64 bits.
struct Oriented {
    std::int64_t cx, cy;
    double a, b, angle;
};

// b > a is the same ellipse turned by a quarter turn with its axes swapped.
Oriented Orient(const Ellipse& e);

// True when no pixel of the ellipse can fall inside an image of width x height pixels, judged from
// a alone, before any set-up: the box that the trace keeps to is never wider than a rounded, on
// either axis.
bool SurelyOutside(std::int32_t width, std::int32_t height, const Oriented& e);

enum class Placement { Outside, Inside, Partly };

// Judged from the box g.w, g.h that the trace keeps to, against an image of width x height
// pixels.
Placement Place(std::int32_t width, std::int32_t height, const Oriented& e,
                const EllipseGeometry& g);

// The set-up, which cannot fault for the ellipses that pass the checks.
EllipseGeometry SetUp(const Oriented& e);

} // namespace ovantra::detail
