// Coverage-guided fuzz target for the centre rule (SubpixelEllipse). Whatever the arguments:
// nothing but ovantra::Error is thrown, and only before anything is written; no byte outside
// the image changes (an exactly sized buffer under AddressSanitizer, marked padding between
// rows); the caller's floating-point environment comes back unchanged; and what is drawn is what
// the rule defines. The fill matches the predicate, evaluated here in long double with the C
// library's sine and cosine, wherever that evaluation is sure (|Q - 1| above 2^-44 (1 + r)),
// at every pixel beside the fill's edge and a sample of the others; the
// outline is the fill's boundary, the ring the difference of two fills, every pixel lies in
// Bounds, and XOR twice restores. Images are at most 64 x 64 and a call costs its visible rows,
// so every input gets every check.
#include "centre_fuzz_input.h"
#include "testing/fp_environment/caller_environment.h"

#include <ovantra/ovantra.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

const CentreFuzzInput* current = nullptr;

[[noreturn]] [[gnu::format(printf, 1, 2)]] void Fail(const char* format, ...) {
    std::fputs("centre_rule_fuzzer: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    if (current != nullptr) {
        const CentreFuzzInput& in = *current;
        std::fprintf(stderr,
                     "  cx = %a, cy = %a, a = %a, b = %a, angle = %a, width = %a\n"
                     "  image %d x %d%s, call %d, environment %d\n",
                     in.cx, in.cy, in.a, in.b, in.angle, in.width, in.imageWidth,
                     in.imageHeight, in.bottomUp ? ", bottom-up" : "", static_cast<int>(in.call),
                     in.environment);
    }
    std::abort();
}

constexpr std::uint8_t Marker = 0xA5;
constexpr std::int32_t Padding = 3;

// An image of w x h bytes with Padding marked bytes after each row, in a buffer of exactly the
// bytes the image spans.
class Image {
public:
    Image(std::int32_t w, std::int32_t h, bool bottomUp) : w_(w), h_(h), bottomUp_(bottomUp) {
        const std::size_t bytes =
            w == 0 || h == 0 ? 1 : static_cast<std::size_t>(h - 1) * (w + Padding) + w;
        buffer_.assign(bytes, Marker);
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x) At(x, y) = 0;
    }
    ovantra::ImageRef Ref() {
        if (w_ == 0 || h_ == 0) return {buffer_.data(), w_, h_, w_};
        return {&At(0, 0), w_, h_, bottomUp_ ? -(w_ + Padding) : w_ + Padding};
    }
    std::uint8_t& At(std::int32_t x, std::int32_t y) {
        const std::int32_t row = bottomUp_ ? h_ - 1 - y : y;
        return buffer_[static_cast<std::size_t>(row) * (w_ + Padding) + x];
    }
    bool PaddingIntact() const {
        for (std::size_t i = 0; i < buffer_.size(); ++i)
            if (w_ > 0 && h_ > 0 && i % static_cast<std::size_t>(w_ + Padding) >=
                                        static_cast<std::size_t>(w_) &&
                buffer_[i] != Marker)
                return false;
        return true;
    }
    const std::vector<std::uint8_t>& Bytes() const { return buffer_; }

private:
    std::int32_t w_, h_;
    bool bottomUp_;
    std::vector<std::uint8_t> buffer_;
};

enum class Truth { Outside, Inside, Unsure };

// The predicate in long double, independent of the library's arithmetic.
class Predicate {
public:
    explicit Predicate(const ovantra::SubpixelEllipse& e) : e_(e) {
        const long double lo = std::fmin(e.a, e.b), hi = std::fmax(e.a, e.b);
        empty_ = !(lo > 0);
        tolerance_ = empty_ ? 0 : std::ldexp(1.0L, -44) * (1 + hi / lo);
        usable_ = std::fabs(e.angle) < 4294967296.0 && tolerance_ < 0.25L;
        c_ = std::cos(static_cast<long double>(e.angle));
        s_ = std::sin(static_cast<long double>(e.angle));
    }
    Truth At(std::int64_t x, std::int64_t y) const {
        if (empty_) return Truth::Outside;
        if (!usable_) return Truth::Unsure;
        const long double dx = static_cast<long double>(x) - e_.cx;
        const long double dy = static_cast<long double>(y) - e_.cy;
        const long double u = (dx * c_ - dy * s_) / e_.a, v = (dx * s_ + dy * c_) / e_.b;
        const long double q = u * u + v * v;
        if (q < 1 - tolerance_) return Truth::Inside;
        if (q > 1 + tolerance_) return Truth::Outside;
        return Truth::Unsure;
    }

private:
    ovantra::SubpixelEllipse e_;
    bool empty_, usable_;
    long double tolerance_, c_, s_;
};

using Mask = std::vector<bool>;

Mask Changed(Image& image, std::int32_t w, std::int32_t h) {
    Mask m(static_cast<std::size_t>(w) * h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) m[static_cast<std::size_t>(y) * w + x] = image.At(x, y) != 0;
    return m;
}

Mask FillMask(const ovantra::SubpixelEllipse& e, std::int32_t w, std::int32_t h) {
    Image image(w, h, false);
    ovantra::Fill(image.Ref(), e, 1);
    return Changed(image, w, h);
}

void Run(const CentreFuzzInput& in) {
    const ovantra::SubpixelEllipse e{in.cx, in.cy, in.a, in.b, in.angle};
    const std::int32_t w = in.imageWidth, h = in.imageHeight;
    Image image(w, h, in.bottomUp);
    const std::vector<std::uint8_t> before = image.Bytes();
    const std::uint8_t colour = in.colour, outline = static_cast<std::uint8_t>(in.colour ^ 0x80);

    // Spans of a large ellipse are many rows: only the small ones are listed. Decided before the
    // caller's environment is taken, through a volatile so that the compiler cannot move the
    // comparison after it: a comparison of a subnormal raises the denormal flag, which would
    // read as the library's doing.
    volatile bool listSpans = std::fmax(std::fabs(in.a), std::fabs(in.b)) <= 256;
    static constexpr int Roundings[] = {FE_TONEAREST, FE_UPWARD, FE_TOWARDZERO, FE_DOWNWARD};
    fp_environment::Reset();
    fp_environment::Apply({Roundings[in.environment], in.environment == 2, 0, 0});
    const fp_environment::Snapshot caller = fp_environment::Take();
    bool refused = false;
    std::vector<ovantra::Span> spans;
    try {
        switch (in.call) {
        case CentreCall::Fill: ovantra::Fill(image.Ref(), e, colour); break;
        case CentreCall::Outline: ovantra::Outline(image.Ref(), e, colour); break;
        case CentreCall::OutlineXor: ovantra::OutlineXor(image.Ref(), e, colour); break;
        case CentreCall::FillOutlined: ovantra::FillOutlined(image.Ref(), e, colour, outline); break;
        case CentreCall::Ring: ovantra::Ring(image.Ref(), e, in.width, colour); break;
        case CentreCall::Draw: ovantra::Draw(image.Ref(), e, ovantra::Paint{colour, outline}); break;
        case CentreCall::FillSpans: {
            if (listSpans) spans = ovantra::FillSpans(e);
            (void)ovantra::Bounds(e);
            break;
        }
        }
    } catch (const ovantra::Error&) {
        refused = true;
    } catch (const std::exception& x) {
        Fail("threw %s", x.what());
    }
    const bool kept = fp_environment::Take() == caller;
    fp_environment::Reset();
    if (!kept) Fail("the caller's floating-point environment changed");
    if (!image.PaddingIntact()) Fail("a byte outside the image changed");
    if (refused) {
        if (image.Bytes() != before) Fail("refused after writing");
        return;
    }
    if (w == 0 || h == 0) return;

    const Predicate truth(e);
    const Mask fill = FillMask(e, w, h);
    // Where a wrong pixel would sit: every pixel on either side of the fill's edge, whose value
    // differs from a 4-neighbour's; elsewhere one in 16, which keeps an input near a thousand
    // evaluations.
    const auto filled = [&](std::int32_t x, std::int32_t y) {
        return x >= 0 && y >= 0 && x < w && y < h && fill[static_cast<std::size_t>(y) * w + x];
    };
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const bool f = filled(x, y);
            const bool edge = filled(x - 1, y) != f || filled(x + 1, y) != f ||
                              filled(x, y - 1) != f || filled(x, y + 1) != f;
            if (!edge && (x + 3 * y) % 16 != 0) continue;
            const Truth t = truth.At(x, y);
            if (t != Truth::Unsure && fill[static_cast<std::size_t>(y) * w + x] != (t == Truth::Inside))
                Fail("Fill of pixel (%d, %d) disagrees with the predicate", x, y);
        }
    for (const ovantra::Span& s : spans)
        for (std::int64_t x = s.x0; x <= s.x1; ++x)
            if (x >= 0 && x < w && s.y >= 0 && s.y < h &&
                !fill[static_cast<std::size_t>(s.y) * w + static_cast<std::size_t>(x)])
                Fail("FillSpans holds (%lld, %d), which Fill leaves", static_cast<long long>(x), s.y);

    const Mask drawn = Changed(image, w, h);
    Mask expected = fill;
    if (in.call == CentreCall::Outline || in.call == CentreCall::OutlineXor) {
        // The boundary of the fill, whose neighbours beyond the image need a larger image: the
        // ellipse moved by a pixel, when that move is exact.
        if (e.cx + 1 - 1 != e.cx || e.cy + 1 - 1 != e.cy) return;
        Mask wide;
        try {
            wide = FillMask({e.cx + 1, e.cy + 1, e.a, e.b, e.angle}, w + 2, h + 2);
        } catch (const ovantra::Error&) {
            return; // moved past the int32 limit
        }
        const auto in2 = [&](std::int32_t x, std::int32_t y) {
            return wide[static_cast<std::size_t>(y + 1) * (w + 2) + (x + 1)];
        };
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                expected[static_cast<std::size_t>(y) * w + x] =
                    in2(x, y) && !(in2(x - 1, y) && in2(x + 1, y) && in2(x, y - 1) && in2(x, y + 1));
    } else if (in.call == CentreCall::Ring) {
        const Mask outer = FillMask({e.cx, e.cy, e.a + in.width / 2, e.b + in.width / 2, e.angle}, w, h);
        const double ia = e.a - in.width / 2, ib = e.b - in.width / 2;
        const Mask inner = ia > 0 && ib > 0 ? FillMask({e.cx, e.cy, ia, ib, e.angle}, w, h)
                                            : Mask(outer.size(), false);
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = outer[i] && !inner[i];
    } else if (in.call == CentreCall::FillSpans) {
        return;
    }
    if (drawn != expected) Fail("the pixels drawn are not those the rule defines");
    const ovantra::Box box = ovantra::Bounds(in.call == CentreCall::Ring
                                                 ? ovantra::SubpixelEllipse{e.cx, e.cy, e.a + in.width / 2,
                                                                            e.b + in.width / 2, e.angle}
                                                 : e);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            if (drawn[static_cast<std::size_t>(y) * w + x] &&
                (x < box.x0 || x > box.x1 || y < box.y0 || y > box.y1))
                Fail("pixel (%d, %d) lies outside Bounds", x, y);
    if (in.call == CentreCall::OutlineXor) {
        ovantra::OutlineXor(image.Ref(), e, colour);
        if (image.Bytes() != before) Fail("OutlineXor twice did not restore the image");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<CentreFuzzInput> in = ParseCentreFuzzInput(data, size);
    if (!in) return 0;
    current = &*in;
    Run(*in);
    current = nullptr;
    return 0;
}
