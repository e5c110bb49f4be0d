/*
 * Refuses bad arguments before any drawing: images by their memory layout, ellipses and rings by
 * their ranges. A check returns silently or ends in Fail, whose Error names the function, the
 * field, the value and the rule it breaks. Tests run in a fixed order, so the first broken rule is
 * the one reported, and later arithmetic can rely on what earlier tests established.
 * CheckOutlineWidth leads to CheckRing or CheckSubpixelEllipse, and both finish by testing that
 * the pixels' coordinates fit an int32.
 */
#include "checks.h"

#include <algorithm>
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
    // Settled first because std::to_chars may add a sign or other detail to a NaN.
    if (std::isnan(v)) return "nan";
    // The longest shortest-form double takes 24 characters, as in -2.2250738585072014e-308, so 32
    // are enough.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

void CheckSemiAxis(const char* function, const char* field, double v) {
    // The message spells the limits out as text, so a change to MinSemiAxis or MaxSemiAxis must be
    // made there too.
    if (!(std::isfinite(v) && v >= MinSemiAxis && v <= MaxSemiAxis))
        Fail(function, std::string("ellipse.") + field + " is " + Number(v) +
                           "; it must be finite, at least 0.5 and at most 1048576");
}

// Unsigned subtraction wraps modulo 2^64: -3 converts to 2^64 - 3, and 0 minus that is 3.
std::uint64_t Magnitude(std::ptrdiff_t v) {
    // Without overflow for the most negative value.
    return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// The pixels of one channel lie in rows (each pixel at least reach elements from the next, each
// row beyond the reach of the one before) or in columns (the same, transposed). reach is the
// span of a pixel's channels. Magnitudes of an image whose extent fits a std::ptrdiff_t, so no
// sum overflows.
bool PixelsApart(std::uint64_t width, std::uint64_t height, std::uint64_t stride,
                 std::uint64_t pixelStride, std::uint64_t reach) {
    // Needs width and height of at least 1, or the subtractions wrap. Four interleaved
    // three-channel pixels have pixelStride 3 and reach 3, so stride must be at least 3 * 3 + 3 =
    // 12.
    const bool rows = pixelStride >= reach && stride >= (width - 1) * pixelStride + reach;
    const bool columns =
        pixelStride > stride && stride >= reach && pixelStride >= (height - 1) * stride + reach;
    return rows || columns;
}

std::string Text(std::ptrdiff_t v) {
    return std::to_string(v);
}

} // namespace

// Never returns, which the checks rely on to stop at the first refusal. FailItem counts the length
// of this prefix, so the two must change together.
void Fail(const char* function, const std::string& what) {
    throw Error(std::string("ovantra::") + function + ": " + what);
}

void FailItem(const char* function, std::size_t index, const Error& refusal) {
    // Length of Fail's prefix, the 2 being the colon and space: 9 + 4 + 2 = 15 for "Draw". The
    // item's index goes in there, giving "ovantra::Draw: items[3].ellipse.a is ...". The refusal
    // must therefore come from Fail with the same function name.
    const std::size_t head = std::string("ovantra::").size() + std::string(function).size() + 2;
    std::string what = refusal.what();
    what.insert(head, "items[" + std::to_string(index) + "].");
    throw Error(what);
}

void CheckImage(const char* function, const ImageLayout& image) {
    if (image.width < 0)
        Fail(function, "image.width is " + std::to_string(image.width) + "; it must be >= 0");
    if (image.height < 0)
        Fail(function, "image.height is " + std::to_string(image.height) + "; it must be >= 0");
    if (image.channels < 1 || image.channels > 4)
        Fail(function,
             "image.channels is " + std::to_string(image.channels) + "; it must be 1, 2, 3 or 4");
    // An empty image may have null pixels and any strides, but its channel count has already been
    // checked. From here on width and height are at least 1, so subtracting 1 from them cannot
    // wrap.
    if (image.width == 0 || image.height == 0) return;
    if (image.pixels == nullptr) Fail(function, "image.pixels is null for a non-empty image");
    if (image.pixelStride == 0) Fail(function, "image.pixelStride is 0; it must not be");
    if (image.channels > 1 && image.channelStride == 0)
        Fail(function, "image.channelStride is 0 for " + std::to_string(image.channels) +
                           " channels; it must not be");

    // Every element's byte offset from pixels, and the span of them all, must be a
    // std::ptrdiff_t: extent elements, each of elementSize bytes.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / image.elementSize;
    const std::uint64_t width = static_cast<std::uint64_t>(image.width);
    const std::uint64_t height = static_cast<std::uint64_t>(image.height);
    const std::uint64_t channels = static_cast<std::uint64_t>(image.channels);
    const std::uint64_t stride = Magnitude(image.stride);
    const std::uint64_t pixelStride = Magnitude(image.pixelStride);
    // A single channel's channelStride is ignored; 0 keeps it out of the sums below.
    const std::uint64_t channelStride = image.channels > 1 ? Magnitude(image.channelStride) : 0;
    struct Axis {
        std::uint64_t steps, magnitude;
        const char* field;
        std::ptrdiff_t value;
    };
    const Axis axes[] = {{height - 1, stride, "image.stride", image.stride},
                         {width - 1, pixelStride, "image.pixelStride", image.pixelStride},
                         {channels - 1, channelStride, "image.channelStride", image.channelStride}};
    // Counts the first element; each axis then adds the distance to its last step. extent never
    // exceeds limit, so limit - extent below cannot wrap.
    std::uint64_t extent = 1;
    for (const Axis& axis : axes) {
        // An axis of one step adds nothing whatever its stride, and would divide by zero below.
        if (axis.steps == 0) continue;
        // Divides instead of multiplying, as the product could overflow. With limit 100, extent 1
        // and 9 steps, a magnitude of 11 passes and makes extent 100, while 12 is refused.
        if (axis.magnitude > (limit - extent) / axis.steps)
            Fail(function, std::string(axis.field) + " is " + Text(axis.value) +
                               "; the image it describes would span more than the address space");
        extent += axis.steps * axis.magnitude;
    }

    // Distinct pixels and channels in distinct elements: the rule of BasicImageRef.
    const std::uint64_t reach = (channels - 1) * channelStride + 1;
    // Either each pixel's channels stay together within reach, or each channel is a whole plane of
    // its own. Three planes of 640 by 480 with stride 640 need a channelStride of at least 639 +
    // 479 * 640 + 1 = 307200.
    const bool apart = PixelsApart(width, height, stride, pixelStride, reach) ||
                       (channels > 1 && PixelsApart(width, height, stride, pixelStride, 1) &&
                        channelStride >= (width - 1) * pixelStride + (height - 1) * stride + 1);
    if (apart) return;
    // With pixelStride 1 the column layout is impossible, so the rule comes down to stride >=
    // width and a shorter message will do.
    if (image.channels == 1 && pixelStride == 1)
        Fail(function, "image.stride is " + Text(image.stride) +
                           "; its magnitude must be at least image.width, " +
                           std::to_string(image.width));
    std::string what = "image.stride is " + Text(image.stride);
    what.append(" with image.pixelStride ").append(Text(image.pixelStride));
    if (image.channels > 1)
        what.append(", image.channelStride ")
            .append(Text(image.channelStride))
            .append(" and ")
            .append(std::to_string(image.channels))
            .append(" channels");
    what.append("; distinct pixels or channels would share elements (the rule of BasicImageRef "
                "takes rows, columns and planes of them)");
    Fail(function, what);
}

void FailChannels(const char* function, const char* field, std::int32_t colour,
                  std::int32_t image) {
    std::string what = std::string(field) + " has " + std::to_string(colour);
    what.append(colour == 1 ? " value" : " values")
        .append("; image.channels is ")
        .append(std::to_string(image))
        .append(", and each channel takes one");
    Fail(function, what);
}

void FailOp(const char* function, const char* field, Op op, const char* type) {
    const char* name = op == Op::Xor ? "Xor" : op == Op::Or ? "Or" : "Set";
    Fail(function, std::string(field) + " is Op::" + name + " on " + type +
                       " pixels; Xor and Or need integer pixels");
}

void CheckEllipse(const char* function, const Ellipse& e) {
    CheckSemiAxis(function, "a", e.a);
    CheckSemiAxis(function, "b", e.b);
    if (!std::isfinite(e.angle))
        Fail(function, "ellipse.angle is " + Number(e.angle) + "; it must be finite");
}

namespace {

// Every pixel within reach of centre c has an int32 coordinate: its pixels are the integers in
// [c - reach, c + reach]. Compared in double, whose rounding is monotone and which holds both
// limits, so a sum rounded onto a limit still leaves the integers inside it.
bool CentreFits(double c, double reach) {
    // The upper limit is strict and the lower is not: c = 2147483640 with reach 7.5 ends at
    // 2147483647.5, whose last integer still fits, but reach 8 would include 2^31.
    return c - reach >= -2147483648.0 && c + reach < 2147483648.0;
}

// Unlike CheckSemiAxis this accepts 0, which CentreShape treats as an empty shape.
void CheckCentreSemiAxis(const char* function, const char* field, double v) {
    if (!(std::isfinite(v) && v >= 0 && v <= MaxSemiAxis))
        Fail(function, std::string("ellipse.") + field + " is " + Number(v) +
                           "; it must be finite, at least 0 and at most 1048576");
}

void CheckCentre(const char* function, const char* field, double c, double reach,
                 const char* whose) {
    if (!std::isfinite(c))
        Fail(function, std::string("ellipse.") + field + " is " + Number(c) + "; it must be finite");
    if (!CentreFits(c, reach))
        Fail(function, std::string("ellipse.") + field + " is " + Number(c) + "; " + whose +
                           " would reach beyond the int32 range, " + Number(reach) +
                           " to either side");
}

} // namespace

void CheckSubpixelEllipse(const char* function, const SubpixelEllipse& e) {
    CheckCentreSemiAxis(function, "a", e.a);
    CheckCentreSemiAxis(function, "b", e.b);
    if (!std::isfinite(e.angle))
        Fail(function, "ellipse.angle is " + Number(e.angle) + "; it must be finite");
    // No rotation carries an ellipse further than its larger semi-axis, so the angle is not
    // needed. The bound is cautious: a thin ellipse near the limit can be refused although its own
    // pixels would fit.
    const double reach = std::max(e.a, e.b);
    CheckCentre(function, "cx", e.cx, reach, "its pixels");
    CheckCentre(function, "cy", e.cy, reach, "its pixels");
}

void CheckRing(const char* function, const SubpixelEllipse& e, double width) {
    CheckSubpixelEllipse(function, e);
    if (!(std::isfinite(width) && width > 0))
        Fail(function, "width is " + Number(width) + "; it must be finite and > 0");
    // Half the width lies outside the ellipse: a = 1048570 allows a width of 12, which gives
    // 1048576, but not 14.
    const double a = e.a + width / 2, b = e.b + width / 2;
    if (!(a <= MaxSemiAxis && b <= MaxSemiAxis))
        Fail(function, "width is " + Number(width) +
                           "; the outer ellipse's semi-axes a + width / 2 and b + width / 2 must "
                           "be at most 1048576");
    // The centre is tested again because the outer ellipse reaches further than the one already
    // checked.
    const double reach = std::max(a, b);
    CheckCentre(function, "cx", e.cx, reach, "the ring's pixels");
    CheckCentre(function, "cy", e.cy, reach, "the ring's pixels");
}

void CheckOutlineWidth(const char* function, const SubpixelEllipse& e, double width) {
    if (width == 0) return CheckSubpixelEllipse(function, e);
    // CheckRing would refuse these widths too, but its message asks for > 0, whereas 0 is valid
    // here. The ellipse still goes first, so its faults are reported before the width's.
    if (!(std::isfinite(width) && width > 0)) {
        CheckSubpixelEllipse(function, e);
        Fail(function, "width is " + Number(width) + "; it must be finite and >= 0");
    }
    CheckRing(function, e, width);
}

} // namespace ovantra::detail
