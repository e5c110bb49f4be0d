#include "checks.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace ovantra::detail {

namespace {

// Shortest round-trip form, the same in every locale.
std::string Number(double v) {
    if (std::isnan(v)) return "nan";
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

[[noreturn]] void Fail(const char* function, const std::string& what) {
    throw Error(std::string("ovantra::") + function + ": " + what);
}

void CheckSemiAxis(const char* function, const char* field, double v) {
    if (!(std::isfinite(v) && v >= MinSemiAxis && v <= MaxSemiAxis))
        Fail(function, std::string("ellipse.") + field + " is " + Number(v) +
                           "; it must be finite, at least 0.5 and at most 1048576");
}

} // namespace

void CheckImage(const char* function, const ImageRef& image) {
    if (image.width < 0)
        Fail(function, "image.width is " + std::to_string(image.width) + "; it must be >= 0");
    if (image.height < 0)
        Fail(function, "image.height is " + std::to_string(image.height) + "; it must be >= 0");
    if (image.width == 0 || image.height == 0) return;
    if (image.pixels == nullptr) Fail(function, "image.pixels is null for a non-empty image");
    // |stride| without overflow for the most negative stride.
    const std::uint64_t stride = image.stride < 0
                                     ? std::uint64_t{0} - static_cast<std::uint64_t>(image.stride)
                                     : static_cast<std::uint64_t>(image.stride);
    if (stride < static_cast<std::uint64_t>(image.width))
        Fail(function, "image.stride is " + std::to_string(image.stride) +
                           "; its magnitude must be at least image.width, " +
                           std::to_string(image.width));
    // Every pixel's offset from pixels must be a std::ptrdiff_t.
    constexpr std::uint64_t Limit = std::numeric_limits<std::ptrdiff_t>::max();
    const std::uint64_t rows = static_cast<std::uint64_t>(image.height) - 1;
    if (rows != 0 && stride > (Limit - static_cast<std::uint64_t>(image.width)) / rows)
        Fail(function, "image.stride is " + std::to_string(image.stride) +
                           "; the image it describes would span more than the address space");
}

void CheckEllipse(const char* function, const Ellipse& e) {
    CheckSemiAxis(function, "a", e.a);
    CheckSemiAxis(function, "b", e.b);
    if (!std::isfinite(e.angle))
        Fail(function, "ellipse.angle is " + Number(e.angle) + "; it must be finite");
}

} // namespace ovantra::detail
