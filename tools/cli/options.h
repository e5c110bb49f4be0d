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
};

// Throws UsageError naming the offending argument, and HelpRequested for -h or --help in the
// place of an option. At depth 16, a BMP output and --palette are refused: BMP has no 16-bit
// greyscale in common use, and a greyscale image has no palette to give.
DrawOptions ParseDrawOptions(std::span<const std::string> args);
