// Coverage-guided fuzz target for the public API. Whatever the arguments: nothing but
// ovantra::Error is thrown, and only before anything is written; no byte outside the image
// changes (the buffer has exactly the image's bytes, so AddressSanitizer sees any access
// beyond it, and the padding between rows holds a marker); the caller's floating-point
// environment comes back unchanged; and what is drawn keeps the invariants of its call. An
// outline or fill that lies wholly inside the image also has the shape of its ellipse.
#include "api_fuzz_input.h"
#include "byte_scan.h"
#include "input_sample.h"
#include "testing/fp_environment/caller_environment.h"
#include "testing/shapes/near_curve.h"
#include "testing/shapes/pixel_set.h"
#include "testing/shapes/row_fit.h"
#include "testing/shapes/true_ellipse.h"

#include <ovantra/ovantra.h>

#include <array>
#include <cfenv>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

namespace {

const ApiFuzzInput* current = nullptr;

[[noreturn]] [[gnu::format(printf, 1, 2)]] void Fail(const char* format, ...) {
    std::fputs("ovantra_api_fuzzer: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    if (current != nullptr) {
        const ApiFuzzInput& in = *current;
        std::fprintf(stderr,
                     "  a = %a (%.17g)\n  b = %a (%.17g)\n  angle = %a (%.17g)\n"
                     "  cx = %" PRId32 ", cy = %" PRId32 ", image %" PRId32 " x %" PRId32
                     ", padding %" PRId32 "%s%s%s\n  call %d, environment %d\n",
                     in.a, in.a, in.b, in.b, in.angle, in.angle, in.cx, in.cy, in.width, in.height,
                     in.padding, in.bottomUp ? ", bottom-up" : "",
                     in.nullPixels ? ", null pixels" : "",
                     in.strideTooSmall ? ", stride too small" : "", static_cast<int>(in.call),
                     in.environment);
    }
    std::abort();
}

constexpr std::uint8_t Marker = 0xA5;

// What a group of checks costs, roughly, in nanoseconds under the sanitizers, and what it may
// cost an input on average: a dearer one runs on a sample with the odds budget / cost
// (input_sample.h).
constexpr double CheckBudget = 200'000;
// A drawing call traces the whole outline, or every row of a thin ellipse, wherever the image
// lies. A call whose ellipse fails its checks costs nothing.
double CallCost(const ApiFuzzInput& in) {
    const double reach = std::max(std::fabs(in.a), std::fabs(in.b));
    return reach <= ovantra::MaxSemiAxis ? 500 * reach : 0;
}
// The shape checks draw again on a blank image, scan it, and measure the outline pixel by pixel
// or the fill row by row against the true curve.
double ShapeCost(const ApiFuzzInput& in) {
    return 20.0 * in.width * in.height + 8000 * std::max(std::fabs(in.a), std::fabs(in.b));
}

// The caller's image: exactly the bytes it spans, pixels from a pattern, padding as marker.
struct Image {
    std::vector<std::uint8_t> buffer;
    ovantra::ImageRef ref{nullptr, 0, 0, 0};
    std::ptrdiff_t span = 0;

    explicit Image(const ApiFuzzInput& in) {
        span = in.strideTooSmall ? in.width - 1 - in.padding % 4 : in.width + in.padding;
        ref.width = in.width;
        ref.height = in.height;
        const bool empty = in.width == 0 || in.height == 0 || span <= 0;
        ref.stride = in.bottomUp ? -span : span;
        if (empty || in.nullPixels) return;
        buffer.assign(static_cast<std::size_t>((in.height - 1) * span + in.width), Marker);
        ref.pixels = in.bottomUp ? buffer.data() + (in.height - 1) * span : buffer.data();
        // Pixel (x, y) holds 7 x + 13 y; as 7 is odd, row y is the ramp 7 i from i = 75 y on
        // (7 * 75 = 13 modulo 256).
        static const auto ramp = [] {
            std::array<std::uint8_t, 512> r{};
            for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(7 * i);
            return r;
        }();
        for (std::int32_t y = 0; y < in.height; ++y)
            std::memcpy(&Pixel(0, y), ramp.data() + (75 * y) % 256,
                        static_cast<std::size_t>(in.width));
    }
    bool Valid() const {
        return ref.width == 0 || ref.height == 0 || (ref.pixels != nullptr && span >= ref.width);
    }
    std::uint8_t& Pixel(std::int32_t x, std::int32_t y) {
        return ref.pixels[static_cast<std::ptrdiff_t>(y) * ref.stride + x];
    }
    // The pixel (x, y) that byte i of the buffer holds.
    std::pair<std::int64_t, std::int64_t> PixelAt(std::size_t i) const {
        const auto row = static_cast<std::int64_t>(i / static_cast<std::size_t>(span));
        return {static_cast<std::int64_t>(i % static_cast<std::size_t>(span)),
                ref.stride < 0 ? ref.height - 1 - row : row};
    }
    bool PaddingIntact() const {
        if (span <= ref.width) return true; // no padding
        const auto width = static_cast<std::size_t>(ref.width);
        const auto padding = static_cast<std::size_t>(span) - width;
        for (std::size_t row = 0; row + width < buffer.size(); row += width + padding)
            if (!AllBytesAre(buffer.data() + row + width, padding, Marker)) return false;
        return true;
    }
};

// What a caller may have set: rounding mode, x87 precision, unmasked traps, pending flags.
fp_environment::CallerEnvironment CallerEnvironmentNumber(int environment) {
    switch (environment) {
    case 1:
        return {FE_UPWARD, false, FE_INEXACT | FE_DIVBYZERO, 0};
    case 2:
        return {FE_TOWARDZERO, true, 0, 0};
    case 3:
        // Unmasked traps: a fault flag that the library left pending would end the process.
        return {FE_TONEAREST, false, 0, FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW};
    default:
        return {FE_TONEAREST, false, 0, 0};
    }
}

void Call(const ApiFuzzInput& in, const ovantra::ImageRef& image,
          std::vector<ovantra::Span>& spans) {
    const ovantra::Ellipse e{in.cx, in.cy, in.a, in.b, in.angle};
    switch (in.call) {
    case ApiCall::Fill:
        ovantra::Fill(image, e, in.colour);
        break;
    case ApiCall::Outline:
        ovantra::Outline(image, e, in.colour);
        break;
    case ApiCall::OutlineXor:
        ovantra::OutlineXor(image, e, in.colour);
        break;
    case ApiCall::FillOutlined:
        ovantra::FillOutlined(image, e, in.colour, in.outline);
        break;
    case ApiCall::FillSpans:
        spans = ovantra::FillSpans(e);
        break;
    }
}

bool InBox(const ovantra::Box& box, std::int64_t x, std::int64_t y) {
    return x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
}

// Changed pixels hold only the colours the call draws with and lie in the box that Bounds gives;
// an XOR outline drawn twice restores the image; spans are ordered top row first and lie in the
// box too.
void CheckDrawn(const ApiFuzzInput& in, Image& image, const std::vector<std::uint8_t>& before,
                const std::vector<ovantra::Span>& spans) {
    ovantra::Box box{};
    try {
        box = ovantra::Bounds({in.cx, in.cy, in.a, in.b, in.angle});
    } catch (const ovantra::Error& e) {
        Fail("the call drew, yet Bounds refused the ellipse: %s", e.what());
    }
    if (in.call == ApiCall::FillSpans) {
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const ovantra::Span& s = spans[i];
            if (s.x0 > s.x1) Fail("span %zu runs backwards", i);
            if (i > 0 && s.y <= spans[i - 1].y) Fail("span %zu is not below the one before", i);
            if (!InBox(box, s.x0, s.y) || !InBox(box, s.x1, s.y))
                Fail("span %zu (%d: %d ... %d) leaves the box of Bounds", i, s.y, s.x0, s.x1);
        }
        return;
    }
    const std::size_t n = before.size();
    for (std::size_t i = FindDifference(image.buffer.data(), before.data(), n); i < n;
         i += 1 + FindDifference(image.buffer.data() + i + 1, before.data() + i + 1, n - i - 1)) {
        const std::uint8_t v = image.buffer[i];
        const bool drawsWith =
            in.call == ApiCall::OutlineXor
                ? v == (before[i] ^ in.colour)
                : v == in.colour || (in.call == ApiCall::FillOutlined && v == in.outline);
        if (!drawsWith) Fail("byte %zu became %u, a colour the call does not draw with", i, v);
        const auto [x, y] = image.PixelAt(i);
        if (!InBox(box, x, y))
            Fail("pixel (%lld, %lld) lies outside the box of Bounds, %lld ... %lld x %lld ... %lld",
                 static_cast<long long>(x), static_cast<long long>(y),
                 static_cast<long long>(box.x0), static_cast<long long>(box.x1),
                 static_cast<long long>(box.y0), static_cast<long long>(box.y1));
    }
    if (in.call == ApiCall::OutlineXor) {
        ovantra::OutlineXor(image.ref, {in.cx, in.cy, in.a, in.b, in.angle}, in.colour);
        if (image.buffer != before) Fail("OutlineXor twice did not restore the image");
    }
}

// The shape checks of the library's tests (core/library/tests/shape_test.cpp) on an outline or
// fill wholly inside the image, drawn again on a blank image where every drawn pixel shows: the
// outline one 8-connected set and the fill one run a row, no deeper than a pixel short of the
// curve; and unless the ellipse is thin (s^2 < l / 4), where a sharp tip may reach further,
// nothing drawn more than a pixel beyond it. Angles beyond a thousand radians are left out:
// there the library's reduction by the double nearest pi moves the curve measurably.
void CheckShape(const ApiFuzzInput& in) {
    if ((in.call != ApiCall::Outline && in.call != ApiCall::Fill) || !(std::fabs(in.angle) <= 1000))
        return;
    const ovantra::Ellipse e{in.cx, in.cy, in.a, in.b, in.angle};
    const ovantra::Box box = ovantra::Bounds(e);
    if (box.x0 < 0 || box.y0 < 0 || box.x1 >= in.width || box.y1 >= in.height) return;
    std::vector<std::uint8_t> blank(static_cast<std::size_t>(in.width) * in.height, 0);
    const ovantra::ImageRef image{blank.data(), in.width, in.height, in.width};
    if (in.call == ApiCall::Outline)
        ovantra::Outline(image, e, 1);
    else
        ovantra::Fill(image, e, 1);

    // Pixels in the ellipse's frame, x right and y up from the centre, row-major.
    std::vector<shape_checks::Pixel> pixels;
    const std::size_t width = static_cast<std::size_t>(in.width);
    for (std::int32_t py = in.height - 1; py >= 0; --py) {
        const std::uint8_t* const row = blank.data() + static_cast<std::size_t>(py) * width;
        for (std::size_t px = FindByteOtherThan(row, width, 0); px < width;
             px += 1 + FindByteOtherThan(row + px + 1, width - px - 1, 0))
            pixels.push_back({static_cast<std::int32_t>(px) - in.cx, in.cy - py});
    }
    const shape_checks::TrueEllipse curve(in.a, in.b, in.angle);
    const double s = std::min(in.a, in.b), l = std::max(in.a, in.b);
    const bool thin = s * s < l / 4;
    constexpr long double Reach = 1 + 1e-9L;

    if (in.call == ApiCall::Outline) {
        if (pixels.empty() && l >= 1) Fail("the outline is empty");
        if (!shape_checks::EightConnected(pixels)) Fail("the outline is not 8-connected");
        for (const auto& [x, y] : pixels)
            if (!thin && !NearCurve(curve, x, y, Reach))
                Fail("outline pixel (%d, %d) lies %.6f from the curve", x, y,
                     static_cast<double>(curve.Distance(x, y)));
        return;
    }
    // The rows of the box, bottom to top, each as its runs.
    const std::int32_t bottom = in.cy - static_cast<std::int32_t>(box.y1);
    std::vector<std::vector<shape_checks::Run>> rows(static_cast<std::size_t>(box.y1 - box.y0) + 1);
    for (const auto& [x, y] : pixels) {
        auto& runs = rows[static_cast<std::size_t>(y - bottom)];
        if (!runs.empty() && runs.back().last == x - 1)
            runs.back().last = x;
        else
            runs.push_back({x, x});
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::int32_t y = bottom + static_cast<std::int32_t>(i);
        if (rows[i].size() > 1) Fail("fill row %d is split", y);
        const shape_checks::RowFit fit = shape_checks::FitRow(curve, y, rows[i]);
        if (fit.missed > Reach)
            Fail("fill row %d leaves a pixel %.6f inside the curve", y,
                 static_cast<double>(fit.missed));
        if (!thin && fit.outside > Reach)
            Fail("fill row %d reaches %.6f beyond the curve", y, static_cast<double>(fit.outside));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<ApiFuzzInput> input = DecodeApiFuzzInput(data, size);
    if (!input) return -1;
    const ApiFuzzInput& in = *input;
    current = &in;
    Image image(in);
    const std::vector<std::uint8_t> before = image.buffer;
    std::vector<ovantra::Span> spans;

    // A valid ellipse costs the library in proportion to its size, clipped or not; one beyond
    // CallBudget is drawn only on a sample, and otherwise goes through Bounds, which checks and
    // sets it up as the drawing does. A call that must be refused for its image is always made.
    const std::uint64_t hash = InputHash(data, size);
    const bool refusedForImage = in.call != ApiCall::FillSpans && !image.Valid();
    const bool draws = refusedForImage || InSample(hash, CallCost(in), CheckBudget, 1);

    fp_environment::Apply(CallerEnvironmentNumber(in.environment));
    const fp_environment::Snapshot callerEnvironment = fp_environment::Take();
    bool refused = false;
    try {
        if (draws)
            Call(in, image.ref, spans);
        else
            static_cast<void>(ovantra::Bounds({in.cx, in.cy, in.a, in.b, in.angle}));
    } catch (const ovantra::Error&) {
        refused = true;
    } catch (const std::exception& e) {
        Fail("threw something other than ovantra::Error: %s", e.what());
    } catch (...) {
        Fail("threw something other than a std::exception");
    }
    const bool environmentKept = fp_environment::Take() == callerEnvironment;
    fp_environment::Reset();
    if (!environmentKept) Fail("the caller's floating-point environment changed");

    if (!image.PaddingIntact()) Fail("a byte between the rows changed");
    if (refused) {
        if (image.buffer != before) Fail("refused after writing");
    } else if (!draws) {
        if (image.buffer != before) Fail("Bounds wrote to the image");
    } else {
        if (in.call != ApiCall::FillSpans && !image.Valid()) Fail("an invalid image was drawn on");
        CheckDrawn(in, image, before, spans);
        if (InSample(hash, ShapeCost(in), CheckBudget, 2)) CheckShape(in);
    }
    current = nullptr;
    return 0;
}
