// The argument checks of the public functions. Each failure throws Error naming the function
// and the field.
#pragma once

#include <ovantra/ovantra.h>

#include <cmath>
#include <cstddef>

namespace ovantra::detail {

void CheckImage(const char* function, const ImageRef& image);
void CheckEllipse(const char* function, const Ellipse& e);

// True for an image and ellipse that the checks above surely pass: a non-empty image whose
// stride is at least its width and below 2^32 in magnitude (so that no offset can overflow), and
// semi-axes and angle in range. A handful of compares, where the checks above are calls and a
// division; anything else goes to them.
inline bool SurelyValid(const ImageRef& image, const Ellipse& e) {
    constexpr std::ptrdiff_t Wide = std::ptrdiff_t{1} << 32;
    const std::ptrdiff_t stride = image.stride;
    return image.width > 0 && image.height > 0 && image.pixels != nullptr && stride > -Wide &&
           stride < Wide && (stride < 0 ? -stride : stride) >= image.width &&
           e.a >= MinSemiAxis && e.a <= MaxSemiAxis && e.b >= MinSemiAxis &&
           e.b <= MaxSemiAxis && std::isfinite(e.angle);
}

// Both checks, the surely valid calls passing at once.
inline void Check(const char* function, const ImageRef& image, const Ellipse& e) {
    if (SurelyValid(image, e)) return;
    CheckImage(function, image);
    CheckEllipse(function, e);
}

} // namespace ovantra::detail
