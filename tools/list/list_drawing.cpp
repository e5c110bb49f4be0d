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

template <class T> ovantra::BasicPaint<T> PaintOf(const ListEllipse& line) {
    return {.fill = ColourOf<T>(line.fill, "fill"),
            .outline = ColourOf<T>(line.outline, "outline"),
            .xorOutline = ColourOf<T>(line.xorOutline, "xor"),
            .orFill = ColourOf<T>(line.orFill, "or")};
}

// An image that nothing is drawn on: the library checks the ellipse and the paint against it
// before it finds that there is nothing to draw, so a line is refused with the very message that
// drawing it would give, and while its line number is still at hand. DrawList would name the
// item's index within the list instead.
template <class T> ovantra::BasicImageRef<T> NoImage() {
    return {nullptr, 0, 0, 0};
}

} // namespace

template <class T> ovantra::ListItem<T> TraceItem(const ListEllipse& line) {
    if (line.width != 0)
        throw ovantra::Error(std::string("width is ")
                                 .append(Plain(line.width))
                                 .append("; the trace draws no rings, the centre rule does"));
    ovantra::ListItem<T> item{
        {CentrePixel(line.cx, "cx"), CentrePixel(line.cy, "cy"), line.a, line.b, line.angle},
        PaintOf<T>(line)};
    ovantra::Draw(NoImage<T>(), item.ellipse, item.paint);
    return item;
}

template <class T> ovantra::CentreListItem<T> CentreItem(const ListEllipse& line) {
    if (!std::isfinite(line.width) || line.width < 0)
        throw ovantra::Error(std::string("width is ")
                                 .append(Plain(line.width))
                                 .append("; it must be finite and 0 (the fill's boundary) or "
                                         "more"));
    ovantra::CentreListItem<T> item{
        {line.cx, line.cy, line.a, line.b, line.angle}, PaintOf<T>(line), line.width};
    ovantra::Draw(NoImage<T>(), item.ellipse, item.paint);
    // DrawList checks a ring's outer ellipse whenever the width is above 0, whether or not the
    // line has an outline to draw with it, so the line is refused here as well.
    if (item.width > 0) ovantra::Ring(NoImage<T>(), item.ellipse, item.width, T{});
    return item;
}

template ovantra::ListItem<std::uint8_t> TraceItem(const ListEllipse&);
template ovantra::ListItem<std::uint16_t> TraceItem(const ListEllipse&);
template ovantra::CentreListItem<std::uint8_t> CentreItem(const ListEllipse&);
template ovantra::CentreListItem<std::uint16_t> CentreItem(const ListEllipse&);

namespace {

template <class T> void DrawLine(ovantra::BasicImageRef<T> image, const ListEllipse& line) {
    const ovantra::ListItem<T> item = TraceItem<T>(line);
    ovantra::Draw(image, item.ellipse, item.paint);
}
} // namespace

void DrawListEllipse(ovantra::ImageRef image, const ListEllipse& line) {
    DrawLine(image, line);
}

void DrawListEllipse(ovantra::BasicImageRef<std::uint16_t> image, const ListEllipse& line) {
    DrawLine(image, line);
}
