// Coverage-guided fuzz target for the public API. Whatever the arguments: nothing but
// ovantra::Error is thrown, and only before anything is written; no byte outside the image
// changes (the buffer has exactly the image's bytes, so AddressSanitizer sees any access
// beyond it, and the padding between rows holds a marker); the caller's floating-point
// environment comes back unchanged; and what is drawn keeps the invariants of its call. An
// outline or fill that lies wholly inside the image also has the shape of its ellipse.
#include "api_fuzz_input.h"
#include "testing/shapes/pixel_set.h"
#include "testing/shapes/row_fit.h"
#include "testing/shapes/true_ellipse.h"

#include <ovantra/ovantra.h>

#include <cfenv>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fpu_control.h>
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
        for (std::int32_t y = 0; y < in.height; ++y)
            for (std::int32_t x = 0; x < in.width; ++x)
                Pixel(x, y) = static_cast<std::uint8_t>(x * 7 + y * 13);
    }
    bool Valid() const {
        return ref.width == 0 || ref.height == 0 || (ref.pixels != nullptr && span >= ref.width);
    }
    std::uint8_t& Pixel(std::int32_t x, std::int32_t y) {
        return ref.pixels[static_cast<std::ptrdiff_t>(y) * ref.stride + x];
    }
    bool PaddingIntact() const {
        for (std::size_t i = 0; i < buffer.size(); ++i)
            if (static_cast<std::ptrdiff_t>(i % static_cast<std::size_t>(span)) >= ref.width &&
                buffer[i] != Marker)
                return false;
        return true;
    }
};

// What a caller may have set: rounding mode, x87 precision, unmasked traps, pending flags.
void ApplyCallerEnvironment(int environment) {
    std::feclearexcept(FE_ALL_EXCEPT);
    switch (environment) {
    case 0:
        break;
    case 1:
        std::fesetround(FE_UPWARD);
        std::feraiseexcept(FE_INEXACT | FE_DIVBYZERO);
        break;
    case 2: {
        fpu_control_t cw;
        _FPU_GETCW(cw);
        cw = static_cast<fpu_control_t>((cw & ~_FPU_EXTENDED) | _FPU_DOUBLE);
        _FPU_SETCW(cw);
        std::fesetround(FE_TOWARDZERO);
        break;
    }
    case 3:
        // Unmasked traps: a fault flag that the library left pending would end the process.
        feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
        break;
    }
}

// Modes, masks and flags of both units; the rest of the environment records the last
// instruction and the x87 condition codes, which any comparison changes.
bool SameEnvironment(const std::fenv_t& x, const std::fenv_t& y) {
    constexpr unsigned Modes = FE_ALL_EXCEPT | _FPU_EXTENDED | _FPU_RC_ZERO;
    return (x.__control_word & Modes) == (y.__control_word & Modes) &&
           (x.__status_word & FE_ALL_EXCEPT) == (y.__status_word & FE_ALL_EXCEPT) &&
           x.__mxcsr == y.__mxcsr;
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

// Changed pixels hold only the colours the call draws with; an XOR outline drawn twice
// restores the image; spans are ordered top row first and lie within a of the centre.
void CheckDrawn(const ApiFuzzInput& in, Image& image, const std::vector<std::uint8_t>& before,
                const std::vector<ovantra::Span>& spans) {
    const double reach = (in.a > in.b ? in.a : in.b) + 1;
    if (in.call == ApiCall::FillSpans) {
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const ovantra::Span& s = spans[i];
            if (s.x0 > s.x1) Fail("span %zu runs backwards", i);
            if (i > 0 && s.y <= spans[i - 1].y) Fail("span %zu is not below the one before", i);
            const double dy = static_cast<double>(s.y) - in.cy;
            const double dx0 = static_cast<double>(s.x0) - in.cx;
            const double dx1 = static_cast<double>(s.x1) - in.cx;
            if (dy < -reach || dy > reach || dx0 < -reach || dx1 > reach)
                Fail("span %zu lies beyond a of the centre", i);
        }
        return;
    }
    if (in.call == ApiCall::OutlineXor) {
        ovantra::OutlineXor(image.ref, {in.cx, in.cy, in.a, in.b, in.angle}, in.colour);
        if (image.buffer != before) Fail("OutlineXor twice did not restore the image");
        return;
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        const std::uint8_t v = image.buffer[i];
        if (v != before[i] && v != in.colour &&
            !(in.call == ApiCall::FillOutlined && v == in.outline))
            Fail("byte %zu became %u, a colour the call does not draw with", i, v);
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
    for (std::int32_t py = in.height - 1; py >= 0; --py)
        for (std::int32_t px = 0; px < in.width; ++px)
            if (blank[static_cast<std::size_t>(py) * in.width + px] != 0)
                pixels.push_back({px - in.cx, in.cy - py});
    const shape_checks::TrueEllipse curve(in.a, in.b, in.angle);
    const double s = std::min(in.a, in.b), l = std::max(in.a, in.b);
    const bool thin = s * s < l / 4;
    constexpr long double Reach = 1 + 1e-9L;

    if (in.call == ApiCall::Outline) {
        if (pixels.empty() && l >= 1) Fail("the outline is empty");
        if (!shape_checks::EightConnected(pixels)) Fail("the outline is not 8-connected");
        for (const auto& [x, y] : pixels)
            if (!thin && curve.Distance(x, y) > Reach)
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

    ApplyCallerEnvironment(in.environment);
    std::fenv_t callerEnvironment;
    std::fegetenv(&callerEnvironment);
    bool refused = false;
    try {
        Call(in, image.ref, spans);
    } catch (const ovantra::Error&) {
        refused = true;
    } catch (const std::exception& e) {
        Fail("threw something other than ovantra::Error: %s", e.what());
    } catch (...) {
        Fail("threw something other than a std::exception");
    }
    std::fenv_t after;
    std::fegetenv(&after);
    const bool environmentKept = SameEnvironment(callerEnvironment, after);
    fedisableexcept(FE_ALL_EXCEPT);
    std::fesetenv(FE_DFL_ENV);
    if (!environmentKept) Fail("the caller's floating-point environment changed");

    if (!image.PaddingIntact()) Fail("a byte between the rows changed");
    if (refused) {
        if (image.buffer != before) Fail("refused after writing");
    } else {
        if (in.call != ApiCall::FillSpans && !image.Valid()) Fail("an invalid image was drawn on");
        CheckDrawn(in, image, before, spans);
        CheckShape(in);
    }
    current = nullptr;
    return 0;
}
