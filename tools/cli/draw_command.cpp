#include "commands.h"
#include "image_io/file_output.h"
#include "image_io/image_format.h"
#include "image_io/image_reader.h"
#include "image_io/palette_file.h"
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

namespace {

PalettedImage StartingImage(const DrawOptions& o) {
    if (o.onto) return ReadImageFile(*o.onto);
    PalettedImage image;
    image.width = o.size->width;
    image.height = o.size->height;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, o.background);
    image.palette = GreyPalette();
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

int RunDraw(const DrawOptions& o, const RenderStreams& io) {
    // Every input is checked before the list is read, and the output is written only once the
    // whole list has been drawn: a refusal anywhere leaves the output as it was.
    const std::optional<Palette> palette =
        o.palette ? std::optional(ReadPaletteFile(*o.palette)) : std::nullopt;
    PalettedImage image = StartingImage(o);
    if (palette) image.palette = *palette;
    ListSource list;
    OpenList(o, io, list);

    const ovantra::ImageRef target{image.pixels.data(), image.width, image.height, image.width};
    EllipseListReader reader(*list.in, list.name, o.degrees);
    Progress progress(io.err, io.errIsTerminal && !o.quiet, std::string(ProgramName) + ": draw",
                      list.size);
    std::int64_t lines = 0;
    ListEllipse line;
    while (reader.Next(line)) {
        try {
            DrawListEllipse(target, line);
        } catch (const ovantra::Error& e) {
            throw InputError(reader.Where() + ": " + e.what());
        }
        progress.Update(++lines, reader.BytesRead());
    }
    progress.Finish(lines, reader.BytesRead());

    WriteOutput(o.out.path, EncodeImage(o.out.format, image.View(), image.palette), io.out);
    return ExitOk;
}

namespace {

constexpr std::string_view DrawUsage =
    R"(  ovantra-render draw (--size W H | --onto IMAGE) --ellipses FILE --out IMAGE
                 [--palette FILE] [--background C] [--degrees] [--quiet]
)";

constexpr std::string_view DrawHelp =
    R"(draw: draws a list of ellipses, clipped, onto a new image or a copy of an existing one.
  --size W H      a new image, each side 1 ... 32768, at most 268435456 pixels, of index
                  --background C (0 ... 255, default 0)
  --onto IMAGE    start from this image (8-bit indexed or greyscale PNG, or 8-bit BMP),
                  keeping its size and palette
  --ellipses FILE the list, "-" for standard input: CSV with a header line naming the
                  columns cx, cy, a, b, angle (required) and fill, outline, xor (palette
                  indices, optional; an empty cell is not drawn). Lines are drawn in order:
                  fill, then outline, then the XOR outline. x runs right from the left
                  column, y down from the top row; the centre is rounded to the nearest
                  pixel, ties to even; the angle turns counter-clockwise as seen, in
                  radians; a and b in either order. '#' lines and blank lines are skipped.
  --out IMAGE     the image to write, once every line has been drawn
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
