// Reading a command's options (the command name already taken): the pieces every command
// shares, and the draw command's own options.
#pragma once

#include "args.h"

#include "image_io/image_format.h"
#include "list/list_ellipse.h"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

// Each option may be given once: a repeated one is more likely a typo than an override.
class SeenOptions {
public:
    // Throws UsageError when option was seen before.
    void Add(std::string_view option) {
        if (!seen_.emplace(option).second)
            throw UsageError(std::string(option) + ": given more than once");
    }
    bool Has(std::string_view option) const { return seen_.contains(option); }

private:
    std::set<std::string, std::less<>> seen_;
};

// Throw UsageError: an option that command does not take; a required option not seen.
[[noreturn]] void UnknownOption(std::string_view command, std::string_view option);
void Require(const SeenOptions& seen, std::string_view option);

// A file name; an empty one is a UsageError.
std::string ParsePath(std::string_view option, std::string_view text);

// An output image: the extension chooses the format (.png or .bmp, any case). Standard output
// ("-"), devices and FIFOs take unnamedFormat; any other name is a UsageError.
OutputTarget ParseOutput(std::string_view option, std::string_view text, ImageFormat unnamedFormat);

struct BitmapSize {
    std::int32_t width;
    std::int32_t height;
};

// The name that means standard input, for --ellipses.
inline constexpr const char* StandardInputName = "-";

// Bits per pixel of the image draw makes: 8 is an indexed image with a palette, 16 a greyscale
// one (grey levels or labels), which only PNG holds.
enum class PixelDepth { Eight = 8, Sixteen = 16 };

// The largest pixel value at depth: 255 or 65535.
constexpr std::uint16_t MaxPixelValue(PixelDepth depth) {
    return depth == PixelDepth::Eight ? 255 : 65535;
}

// The default of --memory: 1 GiB.
inline constexpr std::uint64_t DefaultMemoryBudget = std::uint64_t{1} << 30;

struct DrawOptions {
    std::optional<BitmapSize> size; // exactly one of size and onto
    std::optional<std::string> onto;
    std::string ellipses; // "-": standard input
    OutputTarget out;
    PixelDepth depth = PixelDepth::Eight;
    std::optional<std::string> palette; // only at depth 8
    std::uint16_t background = 0;       // only with size; at most MaxPixelValue(depth)
    bool degrees = false;
    bool quiet = false;
    ListRule rule = ListRule::Trace; // --rule trace|centres
    std::uint32_t threads = 0; // 0 ... MaxThreads; 0: one per core
    // Images of more bytes than this (width x height x bytes per pixel) are drawn in bands and
    // streamed to the file, never held whole.
    std::uint64_t memory = DefaultMemoryBudget;
};

// The largest side of an image that is streamed: PNG's limit.
inline constexpr std::int32_t MaxStreamedSide = 2147483647;

// Bands of a streamed image drawn and not yet written at once: one being drawn, one waiting, one
// being compressed, so that neither side waits for the other.
inline constexpr std::size_t StreamedBandSlots = 3;

// The fewest rows of a streamed band: an image is cut into at most 2^20 bands, so that the
// bookkeeping of bands (some 8 bytes each) stays small beside the bands themselves.
constexpr std::int64_t MinStreamedBandRows(std::int64_t height) {
    constexpr std::int64_t MostBands = std::int64_t{1} << 20;
    return (height + MostBands - 1) / MostBands;
}

// The bytes of one pixel at depth.
constexpr std::uint64_t BytesPerPixel(PixelDepth depth) {
    return depth == PixelDepth::Eight ? 1 : 2;
}

// Precondition: o.size. True when a new image of o.size is drawn in bands and streamed to the file: over o.memory
// bytes, or beyond what an image in memory may be (image_io/image_limits.h).
bool StreamsNewImage(const DrawOptions& o);

// The most threads --threads takes: more than any machine this runs on has cores, few enough
// that a typo (--threads 100000) is refused rather than started.
inline constexpr std::int32_t MaxThreads = 1024;

// Throws UsageError naming the offending argument, and HelpRequested for -h or --help in the
// place of an option. At depth 16, a BMP output and --palette are refused: BMP has no 16-bit
// greyscale in common use, and a greyscale image has no palette to give. A streamed image
// (StreamsNewImage) is refused as BMP, and when half the budget cannot hold StreamedBandSlots
// bands of MinStreamedBandRows rows.
DrawOptions ParseDrawOptions(std::span<const std::string> args);
