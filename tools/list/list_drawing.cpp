#include "list_drawing.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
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

namespace {

template <class T>
std::optional<ovantra::BasicColour<T>> ColourOf(const std::optional<std::uint16_t>& value,
                                                const char* name) {
    if (!value) return std::nullopt;
    constexpr std::uint16_t Max = std::numeric_limits<T>::max();
    if (*value > Max)
        throw ovantra::Error(std::string(name) + " is " + std::to_string(*value) + ", beyond " +
                             std::to_string(Max));
    return ovantra::BasicColour<T>(static_cast<T>(*value));
}

template <class T> ovantra::ListItem<T> UncheckedItem(const ListEllipse& line) {
    return {.ellipse = {CentrePixel(line.cx, "cx"), CentrePixel(line.cy, "cy"), line.a, line.b,
                        line.angle},
            .paint = {.fill = ColourOf<T>(line.fill, "fill"),
                      .outline = ColourOf<T>(line.outline, "outline"),
                      .xorOutline = ColourOf<T>(line.xorOutline, "xor"),
                      .orFill = ColourOf<T>(line.orFill, "or")}};
}

template <class T> void DrawLine(ovantra::BasicImageRef<T> image, const ListEllipse& line) {
    const ovantra::ListItem<T> item = UncheckedItem<T>(line);
    ovantra::Draw(image, item.ellipse, item.paint);
}

} // namespace

template <class T> ovantra::ListItem<T> TraceItem(const ListEllipse& line) {
    const ovantra::ListItem<T> item = UncheckedItem<T>(line);
    // An empty image: Draw checks the ellipse and the paint as for any image, and draws nothing.
    ovantra::Draw(ovantra::BasicImageRef<T>{nullptr, 0, 0, 0}, item.ellipse, item.paint);
    return item;
}

template ovantra::ListItem<std::uint8_t> TraceItem<std::uint8_t>(const ListEllipse&);
template ovantra::ListItem<std::uint16_t> TraceItem<std::uint16_t>(const ListEllipse&);

void DrawListEllipse(ovantra::ImageRef image, const ListEllipse& line) {
    DrawLine(image, line);
}

void DrawListEllipse(ovantra::BasicImageRef<std::uint16_t> image, const ListEllipse& line) {
    DrawLine(image, line);
}
