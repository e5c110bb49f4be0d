// Coverage-guided fuzz target for the images of every pixel type and layout. The input picks the
// type, the call and its op, an image of up to 40 x 40 pixels with any strides (rows or columns,
// either sign, 1 ... 4 channels interleaved or in planes, gaps between them, or raw small
// strides that may break the layout rule) and any ellipse. Whatever it picks:
// - the call is refused (ovantra::Error) exactly when the documented checks fail, and a refused
//   call leaves every element as it was; no other exception leaves it;
// - every element of the buffer ends as the 8-bit drawing of the same ellipse on a contiguous
//   zero image says: a pixel's channels change by the call's colours and ops where the 8-bit
//   image was drawn (by parity for Xor, so a pixel that the outline passes twice keeps its
//   value), and nothing else changes, neither the padding, nor the gaps, nor the guards around
//   the view, which are poisoned for AddressSanitizer while the library runs.
// The positions are the 8-bit library's, which ovantra_api_fuzzer and the tests hold to the
// curve; this target holds every other type and layout to them.
#include "input_sample.h"
#include "pixel_types_fuzz_input.h"

#include <ovantra/ovantra.h>

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

const PixelTypesFuzzInput* current = nullptr;

// The strides and channel count that the view is given.
struct Layout {
    std::ptrdiff_t stride, pixelStride, channelStride;
    std::int32_t channels;
    bool nullPixels;
};
const Layout* currentLayout = nullptr;

[[noreturn]] [[gnu::format(printf, 1, 2)]] void Fail(const char* format, ...) {
    std::fputs("ovantra_pixel_types_fuzzer: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    if (current != nullptr) {
        const PixelTypesFuzzInput& in = *current;
        std::fprintf(stderr,
                     "  a = %a (%.17g)\n  b = %a (%.17g)\n  angle = %a (%.17g)\n"
                     "  cx = %" PRId32 ", cy = %" PRId32 ", image %" PRId32 " x %" PRId32
                     "\n  type %d, call %d, op %d, paint parts %d, wrong colour channels %d\n",
                     in.a, in.a, in.b, in.b, in.angle, in.angle, in.cx, in.cy, in.width, in.height,
                     static_cast<int>(in.type), static_cast<int>(in.call), in.op, in.paintParts,
                     in.wrongColourChannels ? in.wrongChannelsKind : -1);
    }
    if (currentLayout != nullptr)
        std::fprintf(stderr, "  stride %td, pixelStride %td, channelStride %td, channels %d%s\n",
                     currentLayout->stride, currentLayout->pixelStride,
                     currentLayout->channelStride, currentLayout->channels,
                     currentLayout->nullPixels ? ", null pixels" : "");
    std::abort();
}

Layout MakeLayout(const PixelTypesFuzzInput& in) {
    Layout l{};
    l.channels = in.channels;
    l.nullPixels = in.hostile == Hostile::NullPixels;
    if (in.rawStrides) {
        l.stride = in.rawStride;
        l.pixelStride = in.rawPixelStride;
        l.channelStride = in.rawChannelStride;
    } else {
        const std::ptrdiff_t w = std::max(in.width, 1), h = std::max(in.height, 1);
        const bool planar = in.planar && in.channels > 1;
        // reach: the elements one pixel's channels span within a row or column.
        const std::ptrdiff_t cs = 1 + in.channelGap;
        const std::ptrdiff_t reach = planar ? 1 : (in.channels - 1) * cs + 1;
        std::ptrdiff_t along, across; // between neighbours in a line, between lines
        along = reach + in.pixelGap;
        across = ((in.transposed ? h : w) - 1) * along + reach + in.rowGap;
        if (in.transposed) across = std::max(across, along + 1);
        if (in.hostile == Hostile::RowsTooClose) --across;
        l.pixelStride = in.transposed ? across : along;
        l.stride = in.transposed ? along : across;
        l.channelStride =
            planar ? (w - 1) * l.pixelStride + (h - 1) * l.stride + 1 + in.planeGap : cs;
        if (in.strideNegative) l.stride = -l.stride;
        if (in.pixelStrideNegative) l.pixelStride = -l.pixelStride;
        if (in.channelStrideNegative) l.channelStride = -l.channelStride;
    }
    if (in.hostile == Hostile::ChannelsOutOfRange) l.channels = in.channelsAbove ? 5 : 0;
    return l;
}

// The rule of BasicImageRef as its comment states it, for small strides.
bool LayoutValid(const PixelTypesFuzzInput& in, const Layout& l) {
    if (l.channels < 1 || l.channels > 4) return false;
    if (in.width == 0 || in.height == 0) return true;
    if (l.nullPixels || l.pixelStride == 0 || (l.channels > 1 && l.channelStride == 0))
        return false;
    const std::int64_t w = in.width, h = in.height;
    const std::int64_t s = std::abs(l.stride), p = std::abs(l.pixelStride);
    const std::int64_t c = l.channels > 1 ? std::abs(l.channelStride) : 0;
    const auto apart = [&](std::int64_t reach) {
        const bool rows = p >= reach && s >= (w - 1) * p + reach;
        const bool columns = p > s && s >= reach && p >= (h - 1) * s + reach;
        return rows || columns;
    };
    return apart((l.channels - 1) * c + 1) ||
           (l.channels > 1 && apart(1) && c >= (w - 1) * p + (h - 1) * s + 1);
}

bool EllipseValid(const PixelTypesFuzzInput& in) {
    const auto axis = [](double v) {
        return std::isfinite(v) && v >= ovantra::MinSemiAxis && v <= ovantra::MaxSemiAxis;
    };
    return axis(in.a) && axis(in.b) && std::isfinite(in.angle);
}

enum class Shape { Fill, Outline };

// One drawing that the call makes: a shape through an op in one of the input's colours.
struct Part {
    Shape shape;
    ovantra::Op op;
    int colour; // index into PixelTypesFuzzInput::colours
};

std::vector<Part> PartsOf(const PixelTypesFuzzInput& in) {
    using ovantra::Op;
    const Op op = static_cast<Op>(in.op);
    switch (in.call) {
    case PixelCall::Fill:
        return {{Shape::Fill, op, 0}};
    case PixelCall::Outline:
        return {{Shape::Outline, op, 0}};
    case PixelCall::OutlineXor:
        return {{Shape::Outline, Op::Xor, 0}};
    case PixelCall::FillOutlined:
        return {{Shape::Fill, op, 0}, {Shape::Outline, op, 1}};
    case PixelCall::Draw:
        break;
    }
    // Draw's order: fill, outline, the OR-ed fill, the XOR outline.
    std::vector<Part> parts;
    const Part all[] = {{Shape::Fill, Op::Set, 0},
                        {Shape::Outline, Op::Set, 1},
                        {Shape::Fill, Op::Or, 2},
                        {Shape::Outline, Op::Xor, 3}};
    for (int i = 0; i < 4; ++i)
        if ((in.paintParts >> i) & 1) parts.push_back(all[i]);
    return parts;
}

// The count of channels that the colour of the first part is given instead of the image's.
std::int32_t WrongChannels(const PixelTypesFuzzInput& in, std::int32_t imageChannels) {
    switch (in.wrongChannelsKind) {
    case 0:
        return 0;
    case 1:
        return 5;
    default:
        return (imageChannels + in.wrongChannelsKind - 2) % 4 + 1;
    }
}

template <class T>
ovantra::BasicColour<T> MakeColour(std::uint64_t pattern, std::int32_t channels) {
    ovantra::BasicColour<T> colour(T{});
    for (std::int32_t c = 0; c < 4; ++c) {
        const std::uint64_t bits =
            pattern ^ (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(c));
        std::memcpy(&colour.values[c], &bits, sizeof(T));
    }
    colour.channels = channels;
    return colour;
}

// The same value for every element of a run whatever its type: the bits of a mix of the index,
// and for floating point an exact multiple of 1/8, so that a stray write or a lost bit shows.
template <class T> T Background(std::size_t i) {
    const std::uint64_t v = (static_cast<std::uint64_t>(i) + 1) * 0x9E3779B97F4A7C15ull;
    const std::uint64_t mixed = v ^ (v >> 29);
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(mixed);
    else
        return static_cast<T>(static_cast<std::int32_t>(mixed % 2001) - 1000) / T(8);
}

// The elements the view's strides reach, between guard elements; every element starts from its
// index's background. The guards are poisoned while the library runs (Poison), so that
// AddressSanitizer reports even a read of them; without it the comparison still shows a write.
template <class T> class GuardedPixels {
public:
    static constexpr std::ptrdiff_t Guard = 16;

    GuardedPixels(const PixelTypesFuzzInput& in, const Layout& l) : in_(in), l_(l) {
        std::ptrdiff_t lo = 0, hi = 0;
        if (in.width > 0 && in.height > 0) {
            const std::int32_t channels = std::clamp(l.channels, 1, 4);
            for (const auto& [steps, stride] :
                 {std::pair<std::ptrdiff_t, std::ptrdiff_t>{in.height - 1, l.stride},
                  {in.width - 1, l.pixelStride},
                  {channels - 1, l.channelStride}}) {
                lo += std::min<std::ptrdiff_t>(0, steps * stride);
                hi += std::max<std::ptrdiff_t>(0, steps * stride);
            }
            extent_ = hi - lo + 1;
        }
        origin_ = Guard - lo;
        elements_.resize(static_cast<std::size_t>(extent_ + 2 * Guard));
        for (std::size_t i = 0; i < elements_.size(); ++i) elements_[i] = Background<T>(i);
    }

    ovantra::BasicImageRef<T> Ref() {
        return {l_.nullPixels ? nullptr : elements_.data() + origin_,
                in_.width,
                in_.height,
                l_.stride,
                l_.pixelStride,
                l_.channels,
                l_.channelStride};
    }
    std::size_t Index(std::int32_t x, std::int32_t y, std::int32_t c) const {
        return static_cast<std::size_t>(origin_ + y * l_.stride + x * l_.pixelStride +
                                        c * l_.channelStride);
    }
    std::vector<T>& Elements() { return elements_; }

    void Poison(bool poison) {
        T* const front = elements_.data();
        T* const back = front + Guard + extent_;
        constexpr std::size_t bytes = Guard * sizeof(T);
        if (poison) {
            ASAN_POISON_MEMORY_REGION(front, bytes);
            ASAN_POISON_MEMORY_REGION(back, bytes);
        } else {
            ASAN_UNPOISON_MEMORY_REGION(front, bytes);
            ASAN_UNPOISON_MEMORY_REGION(back, bytes);
        }
    }

private:
    const PixelTypesFuzzInput& in_;
    const Layout& l_;
    std::ptrdiff_t extent_ = 0, origin_ = 0;
    std::vector<T> elements_;
};

// The 8-bit drawing of a shape through op in colour 1 on a contiguous zero image: 1 where a Set
// or Or drew, and for Xor where it drew an odd number of times.
std::vector<std::uint8_t> Reference(const PixelTypesFuzzInput& in, Shape shape, ovantra::Op op) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(in.width) * in.height, 0);
    const ovantra::ImageRef image{pixels.data(), in.width, in.height, in.width};
    const ovantra::Ellipse e{in.cx, in.cy, in.a, in.b, in.angle};
    if (shape == Shape::Fill)
        ovantra::Fill(image, e, 1, op);
    else
        ovantra::Outline(image, e, 1, op);
    return pixels;
}

template <class T> void Apply(ovantra::Op op, T& element, T colour) {
    if constexpr (std::is_integral_v<T>) {
        using U = std::make_unsigned_t<T>;
        const U old = static_cast<U>(element), value = static_cast<U>(colour);
        if (op == ovantra::Op::Xor) {
            element = static_cast<T>(static_cast<U>(old ^ value));
            return;
        }
        if (op == ovantra::Op::Or) {
            element = static_cast<T>(static_cast<U>(old | value));
            return;
        }
    }
    element = colour;
}

template <class T>
void Call(const PixelTypesFuzzInput& in, ovantra::BasicImageRef<T> image,
          const std::vector<ovantra::BasicColour<T>>& colours) {
    const ovantra::Ellipse e{in.cx, in.cy, in.a, in.b, in.angle};
    const auto op = static_cast<ovantra::Op>(in.op);
    switch (in.call) {
    case PixelCall::Fill:
        ovantra::Fill<T>(image, e, colours[0], op);
        break;
    case PixelCall::Outline:
        ovantra::Outline<T>(image, e, colours[0], op);
        break;
    case PixelCall::OutlineXor:
        ovantra::OutlineXor<T>(image, e, colours[0]);
        break;
    case PixelCall::FillOutlined:
        ovantra::FillOutlined<T>(image, e, colours[0], colours[1], op);
        break;
    case PixelCall::Draw: {
        ovantra::BasicPaint<T> paint;
        if (in.paintParts & 1) paint.fill = colours[0];
        if (in.paintParts & 2) paint.outline = colours[1];
        if (in.paintParts & 4) paint.orFill = colours[2];
        if (in.paintParts & 8) paint.xorOutline = colours[3];
        ovantra::Draw<T>(image, e, paint);
        break;
    }
    }
}

// What a drawing call costs under the sanitizers, roughly, in nanoseconds: the trace of the
// whole outline (or every row of a thin ellipse) wherever the image lies. A refused one costs
// nothing. Beyond the budget a valid call is made on a sample (input_sample.h).
constexpr double CallBudget = 200'000;
double CallCost(const PixelTypesFuzzInput& in) {
    const double reach = std::max(std::fabs(in.a), std::fabs(in.b));
    return reach <= ovantra::MaxSemiAxis ? 500 * reach : 0;
}

template <class T> void Run(const PixelTypesFuzzInput& in, std::uint64_t hash) {
    const Layout layout = MakeLayout(in);
    currentLayout = &layout;
    const std::vector<Part> parts = PartsOf(in);

    // The colours, each with the image's channels but for the first part's, when the input
    // gives that a wrong count.
    const std::int32_t channels = layout.channels;
    std::vector<ovantra::BasicColour<T>> colours;
    for (int i = 0; i < 4; ++i) colours.push_back(MakeColour<T>(in.colours[i], channels));
    const bool wrongColour = in.wrongColourChannels && !parts.empty();
    if (wrongColour) colours[parts[0].colour].channels = WrongChannels(in, channels);

    bool opsSuit = true;
    if constexpr (!std::is_integral_v<T>)
        for (const Part& part : parts) opsSuit = opsSuit && part.op == ovantra::Op::Set;
    const bool valid = LayoutValid(in, layout) && EllipseValid(in) && opsSuit &&
                       (!wrongColour || colours[parts[0].colour].channels == channels);
    const bool empty = in.width == 0 || in.height == 0;
    if (valid && !empty &&
        !InSample(hash, CallCost(in) * 2 * static_cast<double>(parts.size()), CallBudget))
        return;

    GuardedPixels<T> image(in, layout);
    const std::vector<T> before = image.Elements();
    bool refused = false;
    image.Poison(true);
    try {
        Call<T>(in, image.Ref(), colours);
    } catch (const ovantra::Error& e) {
        refused = true;
        if (valid) {
            image.Poison(false);
            Fail("a valid call was refused: %s", e.what());
        }
    } catch (const std::exception& e) {
        image.Poison(false);
        Fail("threw something other than ovantra::Error: %s", e.what());
    } catch (...) {
        image.Poison(false);
        Fail("threw something other than a std::exception");
    }
    image.Poison(false);
    const std::vector<T>& after = image.Elements();
    if (refused) {
        if (std::memcmp(after.data(), before.data(), after.size() * sizeof(T)) != 0)
            Fail("refused after writing");
        return;
    }
    if (!valid) Fail("an invalid call was not refused");

    std::vector<T> expected = before;
    if (!empty) {
        std::vector<std::uint8_t> references[4];
        for (std::size_t k = 0; k < parts.size(); ++k)
            references[k] = Reference(in, parts[k].shape, parts[k].op);
        for (std::int32_t y = 0; y < in.height; ++y)
            for (std::int32_t x = 0; x < in.width; ++x)
                for (std::size_t k = 0; k < parts.size(); ++k) {
                    if ((references[k][static_cast<std::size_t>(y) * in.width + x] & 1) == 0)
                        continue;
                    const ovantra::BasicColour<T>& colour = colours[parts[k].colour];
                    for (std::int32_t c = 0; c < channels; ++c)
                        Apply<T>(parts[k].op, expected[image.Index(x, y, c)], colour.values[c]);
                }
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (std::memcmp(&after[i], &expected[i], sizeof(T)) == 0) continue;
        // Which pixel and channel element i is, if any.
        for (std::int32_t y = 0; y < in.height; ++y)
            for (std::int32_t x = 0; x < in.width; ++x)
                for (std::int32_t c = 0; c < channels; ++c)
                    if (image.Index(x, y, c) == i)
                        Fail("pixel (%d, %d) channel %d is not as the 8-bit drawing makes it%s", x,
                             y, c,
                             std::memcmp(&after[i], &before[i], sizeof(T)) == 0 ? ": left as it was"
                                                                                : "");
        Fail("element %zu, outside the view's pixels (%zu guard elements before them), changed", i,
             static_cast<std::size_t>(GuardedPixels<T>::Guard));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<PixelTypesFuzzInput> input = DecodePixelTypesFuzzInput(data, size);
    if (!input) return -1;
    current = &*input;
    const std::uint64_t hash = InputHash(data, size);
    switch (input->type) {
    case PixelType::Int8:
        Run<std::int8_t>(*input, hash);
        break;
    case PixelType::Int16:
        Run<std::int16_t>(*input, hash);
        break;
    case PixelType::Int32:
        Run<std::int32_t>(*input, hash);
        break;
    case PixelType::Int64:
        Run<std::int64_t>(*input, hash);
        break;
    case PixelType::UInt8:
        Run<std::uint8_t>(*input, hash);
        break;
    case PixelType::UInt16:
        Run<std::uint16_t>(*input, hash);
        break;
    case PixelType::UInt32:
        Run<std::uint32_t>(*input, hash);
        break;
    case PixelType::UInt64:
        Run<std::uint64_t>(*input, hash);
        break;
    case PixelType::Float:
        Run<float>(*input, hash);
        break;
    case PixelType::Double:
        Run<double>(*input, hash);
        break;
    }
    current = nullptr;
    currentLayout = nullptr;
    return 0;
}
