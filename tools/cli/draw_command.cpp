#include "commands.h"
#include "image_io/file_output.h"
#include "image_io/image_format.h"
#include "image_io/image_reader.h"
#include "image_io/palette_file.h"
#include "image_io/png_writer.h"
#include "input/input_error.h"
#include "input/input_text.h"
#include "list/ellipse_list_reader.h"
#include "list/list_drawing.h"
#include "progress.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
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

// The list's stream, its name in messages, and its size when known (for the percentage).
struct ListSource {
    std::ifstream file;
    std::istream* in = nullptr;
    std::string name;
    std::optional<std::uint64_t> size;
};

void OpenList(const DrawOptions& o, const RenderStreams& io, ListSource& list) {
    if (o.ellipses == StandardInputName) {
        list.name = StandardInputLabel;
        list.size = io.inSize;
        list.in = &io.in;
        return;
    }
    list.name = o.ellipses;
    const std::string label = InputLabel(o.ellipses);
    std::error_code error;
    const auto status = std::filesystem::status(o.ellipses, error);
    if (std::filesystem::is_directory(status))
        throw InputError(label + ": is a directory, not an ellipse list");
    list.file.open(o.ellipses, std::ios::binary);
    if (!list.file) throw InputError(label + ": cannot open: " + std::strerror(errno));
    if (std::filesystem::is_regular_file(status)) {
        const auto size = std::filesystem::file_size(o.ellipses, error);
        if (!error) list.size = size;
    }
    list.in = &list.file;
}

} // namespace

namespace {

// Lines are drawn a batch at a time, so that memory follows the image and not the list.
constexpr std::size_t LinesPerBatch = 4096;

// Draws the whole list onto target, each line made an Item by toItem (TraceItem or CentreItem),
// which refuses a bad line while its number is known. Every input is checked before the list
// is read (the caller has read the image), and nothing is written here: a refusal on any line
// leaves the output as it was.
template <class T, class Item>
void DrawList(ovantra::BasicImageRef<T> target, const DrawOptions& o, const RenderStreams& io,
              Item (*toItem)(const ListEllipse&)) {
    ListSource list;
    OpenList(o, io, list);
    EllipseListReader reader(*list.in, list.name, o.degrees, MaxPixelValue(o.depth), o.rule);
    Progress progress(io.err, io.errIsTerminal && !o.quiet, std::string(ProgramName) + ": draw",
                      list.size);
    std::vector<Item> batch;
    batch.reserve(LinesPerBatch);
    const auto drawBatch = [&] {
        ovantra::DrawList(target, batch.data(), batch.size(), ovantra::DrawListOptions{1, 0});
        batch.clear();
    };
    std::int64_t lines = 0;
    ListEllipse line;
    while (reader.Next(line)) {
        try {
            batch.push_back(toItem(line));
        } catch (const ovantra::Error& e) {
            throw InputError(reader.Where() + ": " + e.what());
        }
        if (batch.size() == LinesPerBatch) drawBatch();
        progress.Update(++lines, reader.BytesRead());
    }
    drawBatch();
    progress.Finish(lines, reader.BytesRead());
}

template <class T>
void DrawList(ovantra::BasicImageRef<T> target, const DrawOptions& o, const RenderStreams& io) {
    if (o.rule == ListRule::Centres)
        DrawList(target, o, io, &CentreItem<T>);
    else
        DrawList(target, o, io, &TraceItem<T>);
}

int RunDraw8(const DrawOptions& o, const RenderStreams& io) {
    const std::optional<Palette> palette =
        o.palette ? std::optional(ReadPaletteFile(*o.palette)) : std::nullopt;
    PalettedImage image = StartingImage8(o);
    if (palette) image.palette = *palette;
    DrawList(ovantra::ImageRef{image.pixels.data(), image.width, image.height, image.width}, o, io);
    WriteOutput(o.out.path, EncodeImage(o.out.format, image.View(), image.palette), io.out);
    return ExitOk;
}

int RunDraw16(const DrawOptions& o, const RenderStreams& io) {
    Grey16Image image = StartingImage16(o);
    DrawList(ovantra::BasicImageRef<std::uint16_t>{image.pixels.data(), image.width, image.height,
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
                 [--depth 8|16] [--palette FILE] [--background C] [--rule trace|centres]
                 [--degrees] [--quiet]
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
                  top row; the angle turns counter-clockwise as seen, in radians; a and b
                  in either order. '#' lines and blank lines are skipped.
  --rule trace|centres
                  trace (default): the centre is rounded to the nearest pixel, ties to
                  even, a and b are 0.5 ... 1048576, and the outline hugs the curve.
                  centres: the pixels whose centres lie in the ellipse, the centre taken
                  as it is; a and b are 0 (nothing drawn) ... 1048576; outline and xor
                  are the fill's boundary, or, given an optional width column (> 0; empty
                  or 0: the boundary), a ring of that width about the curve.
  --out IMAGE     the image to write, once every line has been drawn
  --depth 8|16    8 (default): an indexed image, values 0 ... 255; 16: a 16-bit greyscale
                  PNG, values 0 ... 65535 (no BMP, no --palette)
  --palette FILE  1024 bytes: 256 entries of red, green, blue and a spare byte (default:
                  the image's own for --onto, else a grey ramp)
  --degrees       angles in degrees
  --quiet         no progress line (shown on a terminal when a run takes over a second)
)";

int Draw(std::span<const std::string> args, const RenderStreams& streams) {
    return RunDraw(ParseDrawOptions(args), streams);
}

} // namespace

const Command DrawCommand{"draw", DrawUsage, DrawHelp, &Draw};
