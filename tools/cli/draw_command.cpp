#include "commands.h"
#include "image_io/file_output.h"
#include "image_io/image_format.h"
#include "image_io/image_reader.h"
#include "image_io/palette_file.h"
#include "image_io/png_writer.h"
#include "input/input_error.h"
#include "input/input_text.h"
#include "list/list_drawing.h"
#include "list_loading.h"

#include <optional>
#include <variant>
#include <vector>

namespace {

// What the starting image must be for depth, or a refusal naming the file and the option.
template <class Wanted> Wanted OfDepth(AnyImage image, const DrawOptions& o) {
    if (auto* wanted = std::get_if<Wanted>(&image)) return std::move(*wanted);
    const std::string name = InputLabel(*o.onto);
    if (o.depth == PixelDepth::Eight)
        throw InputError(name + ": a 16-bit greyscale image; draw onto it with --depth 16");
    throw InputError(name + ": an 8-bit image; --depth 16 draws only onto 16-bit greyscale PNG");
}

PalettedImage StartingImage8(const DrawOptions& o) {
    if (o.onto) return OfDepth<PalettedImage>(ReadImageFile(*o.onto), o);
    PalettedImage image;
    image.width = o.size->width;
    image.height = o.size->height;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height,
                        static_cast<std::uint8_t>(o.background));
    image.palette = GreyPalette();
    return image;
}

Grey16Image StartingImage16(const DrawOptions& o) {
    if (o.onto) return OfDepth<Grey16Image>(ReadImageFile(*o.onto), o);
    Grey16Image image;
    image.width = o.size->width;
    image.height = o.size->height;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, o.background);
    return image;
}

} // namespace

namespace {

// Draws the whole list onto target. The list is read and every line checked before the first
// pixel is drawn, and nothing is written here: a refusal on any line leaves the output as it was.
template <class T>
void DrawWholeList(ovantra::BasicImageRef<T> target, const DrawOptions& o, const RenderStreams& io) {
    const std::vector<ovantra::ListItem<T>> items = LoadItems(o, io, &TraceItem<T>);
    ovantra::DrawList(target, items.data(), items.size(), {.threads = o.threads});
}

int RunDraw8(const DrawOptions& o, const RenderStreams& io) {
    const std::optional<Palette> palette =
        o.palette ? std::optional(ReadPaletteFile(*o.palette)) : std::nullopt;
    PalettedImage image = StartingImage8(o);
    if (palette) image.palette = *palette;
    DrawWholeList(ovantra::ImageRef{image.pixels.data(), image.width, image.height, image.width}, o,
                  io);
    WriteOutput(o.out.path, EncodeImage(o.out.format, image.View(), image.palette), io.out);
    return ExitOk;
}

int RunDraw16(const DrawOptions& o, const RenderStreams& io) {
    Grey16Image image = StartingImage16(o);
    DrawWholeList(ovantra::BasicImageRef<std::uint16_t>{image.pixels.data(), image.width, image.height,
                                                   image.width},
             o, io);
    // ParseDrawOptions has refused BMP at this depth.
    WriteOutput(o.out.path, EncodePng(image), io.out);
    return ExitOk;
}

} // namespace

int RunDraw(const DrawOptions& o, const RenderStreams& io) {
    return o.depth == PixelDepth::Eight ? RunDraw8(o, io) : RunDraw16(o, io);
}

namespace {

constexpr std::string_view DrawUsage =
    R"(  ovantra-render draw (--size W H | --onto IMAGE) --ellipses FILE --out IMAGE
                 [--depth 8|16] [--palette FILE] [--background C] [--degrees] [--quiet]
                 [--threads N]
)";

constexpr std::string_view DrawHelp =
    R"(draw: draws a list of ellipses, clipped, onto a new image or a copy of an existing one.
  --size W H      a new image, each side 1 ... 32768, at most 268435456 pixels, of value
                  --background C (0 ... 255, or 0 ... 65535 with --depth 16; default 0)
  --onto IMAGE    start from this image, keeping its size and palette: 8-bit indexed or
                  greyscale PNG, or 8-bit BMP; with --depth 16, a 16-bit greyscale PNG
  --ellipses FILE the list, "-" for standard input: CSV with a header line naming the
                  columns cx, cy, a, b, angle (required) and fill, outline, xor, or (pixel
                  values, optional; an empty cell is not drawn). Lines are drawn in order:
                  fill, then outline, then the bits of or OR-ed into the filled ellipse,
                  then the XOR outline. x runs right from the left column, y down from the
                  top row; the centre is rounded to the nearest pixel, ties to even; the
                  angle turns counter-clockwise as seen, in radians; a and b in either
                  order. '#' lines and blank lines are skipped.
  --out IMAGE     the image to write, once every line has been drawn
  --depth 8|16    8 (default): an indexed image, values 0 ... 255; 16: a 16-bit greyscale
                  PNG, values 0 ... 65535 (no BMP, no --palette)
  --palette FILE  1024 bytes: 256 entries of red, green, blue and a spare byte (default:
                  the image's own for --onto, else a grey ramp)
  --degrees       angles in degrees
  --quiet         no progress line (shown on a terminal when a run takes over a second)
  --threads N     threads that draw, 1 ... 1024; 0 (the default) is one per core. The
                  image is the same for every N
)";

int Draw(std::span<const std::string> args, const RenderStreams& streams) {
    return RunDraw(ParseDrawOptions(args), streams);
}

} // namespace

const Command DrawCommand{"draw", DrawUsage, DrawHelp, &Draw};
