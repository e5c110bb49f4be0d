#include "list_drawing.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The shortest text that reads back as v, as in the list.
std::string Plain(double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

} // namespace

std::int32_t CentrePixel(double v, const char* name) {
    if (!std::isfinite(v)) throw ovantra::Error(std::string(name) + " is not a finite number");
    // modf splits exactly, so a tie is found exactly and needs no rounding mode.
    double whole = 0;
    const double fraction = std::modf(v, &whole);
    double pixel = std::round(v); // ties away from zero...
    if (std::fabs(fraction) == 0.5 && std::fmod(whole, 2) == 0) pixel = whole; // ...or to even
    if (pixel < std::numeric_limits<std::int32_t>::min() ||
        pixel > std::numeric_limits<std::int32_t>::max())
        throw ovantra::Error(std::string(name) + " is " + Plain(v) + ", beyond the int32 range");
    return static_cast<std::int32_t>(pixel);
}

void DrawListEllipse(ovantra::ImageRef image, const ListEllipse& line) {
    const ovantra::Ellipse e{CentrePixel(line.cx, "cx"), CentrePixel(line.cy, "cy"), line.a, line.b,
                             line.angle};
    ovantra::Draw(image, e, {line.fill, line.outline, line.xorOutline});
}
