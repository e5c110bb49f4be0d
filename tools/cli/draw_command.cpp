/*
 * Draws a checked list of ellipses onto an 8-bit or 16-bit image and writes the result. RunDraw
 * picks the pixel type and the converter from the depth and the rule; RunDraw8 or RunDraw16 then
 * chooses between an image held in memory and one streamed to a PNG file. Both ways load the whole
 * list first and meet in DrawInBands, which draws into a BandStore and hands each finished band to
 * a consumer. The two stores differ in what a band starts from: the image's own rows, or a buffer
 * freshly filled with the background.
 */
#include "band_producer.h"
#include "band_progress.h"
#include "commands.h"
#include "image_io/file_output.h"
#include "image_io/image_format.h"
#include "image_io/image_reader.h"
#include "image_io/palette_file.h"
#include "image_io/png_row_writer.h"
#include "input/input_error.h"
#include "input/input_text.h"
#include "list/list_drawing.h"
#include "list_loading.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <thread>
#include <variant>
#include <vector>

namespace {

// What the starting image must be for depth, or a refusal naming the file and the option.
template <class Wanted> Wanted OfDepth(AnyImage image, const DrawOptions& o) {
    // A null pointer here means that the file decoded to another depth than the one asked for. The
    // explicit move takes the pixels out of the by-value parameter; returning *wanted alone would
    // copy the whole image.
    if (auto* wanted = std::get_if<Wanted>(&image)) return std::move(*wanted);
    const std::string name = InputLabel(*o.onto);
    if (o.depth == PixelDepth::Eight)
        throw InputError(name + ": a 16-bit greyscale image; draw onto it with --depth 16");
    throw InputError(name + ": an 8-bit image; --depth 16 draws only onto 16-bit greyscale PNG");
}

// An --onto image is read whole and drawn in memory; over the budget it is refused rather than
// read band by band, which would need a reader for every format that can stream.
void CheckOntoBudget(std::int32_t width, std::int32_t height, const DrawOptions& o) {
    // Widened before multiplying: 50000 x 50000 pixels are 2500000000, more than a signed 32-bit
    // product can hold.
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) *
                                static_cast<std::uint64_t>(height) * BytesPerPixel(o.depth);
    // An image of exactly the budget is accepted, the same boundary that StreamsNewImage uses for
    // a new image.
    if (bytes <= o.memory) return;
    std::string message = InputLabel(*o.onto);
    message.append(": ")
        .append(std::to_string(width))
        .append(" x ")
        .append(std::to_string(height))
        .append(" pixels take ")
        .append(std::to_string(bytes))
        .append(" bytes, over the --memory budget of ")
        .append(std::to_string(o.memory))
        .append("; --onto draws in memory only: raise --memory");
    throw InputError(message);
}

PalettedImage StartingImage8(const DrawOptions& o) {
    if (o.onto) {
        PalettedImage image = OfDepth<PalettedImage>(ReadImageFile(*o.onto), o);
        // The size comes from the decoded image, so this check can only follow the read.
        CheckOntoBudget(image.width, image.height, o);
        return image;
    }
    PalettedImage image;
    // Without --onto, o.size is set: ParseDrawOptions refuses a command line that gives neither.
    image.width = o.size->width;
    image.height = o.size->height;
    // The narrowing cast keeps the value, because the background was parsed against the limit for
    // this depth. Widening the width first makes the product a std::size_t.
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height,
                        static_cast<std::uint8_t>(o.background));
    image.palette = GreyPalette();
    return image;
}

Grey16Image StartingImage16(const DrawOptions& o) {
    if (o.onto) {
        Grey16Image image = OfDepth<Grey16Image>(ReadImageFile(*o.onto), o);
        CheckOntoBudget(image.width, image.height, o);
        return image;
    }
    Grey16Image image;
    image.width = o.size->width;
    image.height = o.size->height;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, o.background);
    return image;
}

// The bands of an image held whole: views of its rows, never waited for.
template <class T> class WholeImage : public BandStore<T> {
public:
    // Keeps a view and not the pixels, so the image must outlive the store and must not be resized
    // while bands are drawn.
    explicit WholeImage(ovantra::BasicImageRef<T> image) : image_(image) {}
    // One slot for each row: a band has at least one row, so bands cannot outnumber slots and none
    // has to wait for another to be released.
    std::size_t Slots() const override { return static_cast<std::size_t>(image_.height); }
    // The slot is ignored, as each band has rows of its own in the image. Nothing is cleared, so
    // what the image already holds stays under the ellipses.
    ovantra::BasicImageRef<T> Prepare(std::size_t, std::int32_t firstRow,
                                      std::int32_t rows) override {
        ovantra::BasicImageRef<T> view = image_;
        // The stride counts pixels, not bytes: with a stride of 100, a band from row 8 starts 800
        // elements in. firstRow is widened first so that the offset in a large image does not
        // overflow 32 bits.
        view.pixels += static_cast<std::ptrdiff_t>(firstRow) * image_.stride;
        view.height = rows;
        return view;
    }

private:
    ovantra::BasicImageRef<T> image_;
};

// The bands of a streamed image: StreamedBandSlots buffers, each filled with the background
// before a band is drawn in it.
template <class T> class BandBuffers : public BandStore<T> {
public:
    BandBuffers(std::int32_t width, T background) : width_(width), background_(background) {}
    std::size_t Slots() const override { return buffers_.size(); }
    // Row 0 of the returned view is the band's first row, so firstRow is not needed. The view
    // holds until the next Prepare for the same slot, which overwrites the buffer and may
    // reallocate it; a slot must therefore not be reused before its band has been consumed.
    ovantra::BasicImageRef<T> Prepare(std::size_t slot, std::int32_t,
                                      std::int32_t rows) override {
        std::vector<T>& buffer = buffers_[slot];
        // assign resets every pixel, which removes the slot's previous band, and it reuses the
        // capacity when the new band is no larger.
        buffer.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(rows),
                      background_);
        return {buffer.data(), width_, rows, width_};
    }

private:
    std::int32_t width_;
    T background_;
    // The outer vector has its full length from the start and never grows, so preparing one slot
    // does not move another's buffer. The inner vectors stay empty until their first Prepare.
    std::vector<std::vector<T>> buffers_ = std::vector<std::vector<T>>(StreamedBandSlots);
};

std::uint32_t ThreadsOf(const DrawOptions& o) {
    // 0 stands for one thread per core. hardware_concurrency may itself return 0 when the count is
    // unknown, hence the floor of 1.
    if (o.threads != 0) return o.threads;
    return std::max(1u, std::thread::hardware_concurrency());
}

// Draws items band by band into store and hands each band, in order, to consume (on a thread
// of its own), with the progress line on a terminal. items are checked (LoadItems).
template <class T, class Item>
void DrawInBands(const std::vector<Item>& items, std::int32_t width, std::int32_t height,
                 BandStore<T>& store, const BandPlanChoice& choice, const DrawOptions& o,
                 const RenderStreams& io,
                 const std::function<void(const DrawnBand<T>&)>& consume) {
    double meanRows = 0;
    // The rows are worked out before the band height is chosen, because ChooseBandRows takes
    // meanRows, which is passed through this call.
    const std::vector<ItemRows> rows = RowsOfItems(std::span(items), height, meanRows);
    // The second argument is the size of one row in bytes: 1000 pixels of 16 bits make 2000.
    // ThreadsOf gives the planner a real count here, while ProduceBands receives o.threads as it
    // was given, 0 included.
    const std::int32_t bandHeight =
        ChooseBandRows(height, static_cast<double>(width) * sizeof(T), meanRows, ThreadsOf(o),
                       choice);
    BandProgressLine line(io.err, io.errIsTerminal && !o.quiet,
                          std::string(ProgramName) + ": draw");
    // Remembers the total from the last progress call for Finish, which runs after ProduceBands
    // has returned. It stays 0 if no progress was reported.
    std::size_t bands = 0;
    ProduceBands<T>(std::span(items), std::span<const ItemRows>(rows), height, bandHeight,
                    {.threads = o.threads}, store, consume,
                    [&](std::size_t done, std::size_t total) {
                        bands = total;
                        line.Update(done, total);
                    });
    line.Finish(bands);
}

// Hands a band's rows to a PNG writer.
template <class T> std::function<void(const DrawnBand<T>&)> RowsInto(PngRowWriter& png) {
    // The writer is captured by reference, so it must outlive the returned function. PNG rows can
    // only be appended from the top down, which is why the bands have to arrive in order.
    return [&png](const DrawnBand<T>& band) {
        // The view's stride is in pixels and the writer takes bytes: 1000 pixels of 16 bits become
        // a step of 2000.
        png.WriteRows(band.rows.pixels, static_cast<std::uint32_t>(band.rows.height),
                      band.rows.stride * static_cast<std::ptrdiff_t>(sizeof(T)));
    };
}

// The sink that collects a PNG file in memory.
PngByteSink Into(std::vector<std::uint8_t>& bytes) {
    // Holds a reference to the vector, which must outlive the writer that uses this sink. Each
    // piece goes at the end, so the pieces must come in file order.
    return [&bytes](std::span<const std::uint8_t> data) {
        bytes.insert(bytes.end(), data.begin(), data.end());
    };
}

// In memory: at least this many bands, so that the PNG encoder starts on the first while the
// others draw.
BandPlanChoice InMemoryBands(const DrawOptions& o) {
    return {.threads = o.threads, .maxBandBytes = 0, .minimumBands = 4};
}

// The image in memory: the list is drawn onto it in bands, each compressed into png (when
// given) as soon as it is drawn; the file is written by the caller once the last band is.
template <class T, class Item>
void DrawInMemory(ovantra::BasicImageRef<T> image, const std::optional<Palette>& pngPalette,
                  Item (*convert)(const ListEllipse&), const DrawOptions& o,
                  const RenderStreams& io, std::vector<std::uint8_t>* png) {
    // Loaded before the first band is drawn and before the writer exists, so a bad line leaves
    // both the image and the PNG bytes untouched.
    const std::vector<Item> items = LoadItems(o, io, convert);
    WholeImage<T> store(image);
    // No PNG wanted: the bands are drawn in place and the consumer does nothing, because the
    // caller encodes the finished image as a whole.
    if (png == nullptr) {
        DrawInBands<T>(items, image.width, image.height, store, InMemoryBands(o), o, io,
                       [](const DrawnBand<T>&) {});
        return;
    }
    PngRowWriter writer({static_cast<std::uint32_t>(image.width),
                         static_cast<std::uint32_t>(image.height), pngPalette},
                        Into(*png));
    DrawInBands<T>(items, image.width, image.height, store, InMemoryBands(o), o, io,
                   RowsInto<T>(writer));
    // Completes the PNG and so must follow the last band. If drawing throws, this is skipped, and
    // the exception also keeps the caller from writing the partial bytes.
    writer.Finish();
}

// A new image over the budget: bands drawn into a few buffers and streamed to the PNG file in
// order, the file opened only once the whole list has been read and checked.
template <class T, class Item>
void DrawStreamed(const std::optional<Palette>& palette, Item (*convert)(const ListEllipse&),
                  const DrawOptions& o, const RenderStreams& io) {
    const std::vector<Item> items = LoadItems(o, io, convert);
    const std::int32_t width = o.size->width, height = o.size->height;
    // Declared before the writer, whose sink refers to it, so that it is destroyed after the
    // writer.
    OutputFile file(o.out.path, io.out);
    PngRowWriter writer({static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                         palette},
                        [&file](std::span<const std::uint8_t> bytes) { file.Write(bytes); });
    BandBuffers<T> store(width, static_cast<T>(o.background));
    // Half the budget is shared among the slots: with --memory 1G, all the band buffers together
    // may take 512 MiB. ParseDrawOptions has already checked that a band of MinStreamedBandRows
    // rows fits in one share, so the two calculations must change together.
    const BandPlanChoice choice{.threads = o.threads,
                                .maxBandBytes = static_cast<double>(o.memory) / 2 /
                                                static_cast<double>(StreamedBandSlots),
                                .minimumBands = 1,
                                .minimumRows = static_cast<std::int32_t>(
                                    MinStreamedBandRows(height))};
    DrawInBands<T>(items, width, height, store, choice, o, io, RowsInto<T>(writer));
    // Finish comes before Commit because the end of the PNG still has to go through the sink into
    // the file. An exception in either loop or Finish leaves Commit uncalled.
    writer.Finish();
    file.Commit();
}

template <class Item8>
int RunDraw8(const DrawOptions& o, const RenderStreams& io, Item8 (*convert)(const ListEllipse&)) {
    // Read first, so that a bad palette file is refused before an image is allocated or the list
    // is read.
    const std::optional<Palette> palette =
        o.palette ? std::optional(ReadPaletteFile(*o.palette)) : std::nullopt;
    // The test of o.onto must come first: StreamsNewImage dereferences o.size, which is empty with
    // --onto.
    if (!o.onto && StreamsNewImage(o)) {
        DrawStreamed<std::uint8_t>(palette ? *palette : GreyPalette(), convert, o, io);
        return ExitOk;
    }
    PalettedImage image = StartingImage8(o);
    // Only the colour table is replaced. The pixels keep their index values, so an --onto image
    // may change its look even where nothing is drawn.
    if (palette) image.palette = *palette;
    // The rows lie without padding, so the stride equals the width. The view points into
    // image.pixels, which must keep its size until drawing ends.
    const ovantra::ImageRef ref{image.pixels.data(), image.width, image.height, image.width};
    if (o.out.format == ImageFormat::Png) {
        std::vector<std::uint8_t> bytes;
        // A starting guess of a quarter of the pixel bytes, to save reallocations: 1000 x 1000
        // pixels reserve 252048 bytes. A larger PNG simply makes the vector grow.
        bytes.reserve(image.pixels.size() / 4 + 2048);
        DrawInMemory<std::uint8_t>(ref, image.palette, convert, o, io, &bytes);
        WriteOutput(o.out.path, bytes, io.out);
    } else {
        DrawInMemory<std::uint8_t>(ref, std::nullopt, convert, o, io, nullptr);
        // Encoding reads the pixels that DrawInMemory has just changed, so it must come after that
        // call.
        WriteOutput(o.out.path, EncodeImage(o.out.format, image.View(), image.palette), io.out);
    }
    return ExitOk;
}

// ParseDrawOptions has refused BMP at this depth.
template <class Item16>
int RunDraw16(const DrawOptions& o, const RenderStreams& io,
              Item16 (*convert)(const ListEllipse&)) {
    // As in RunDraw8, o.onto is tested before o.size is used. There is no palette on this path, as
    // the samples are grey levels and not indices.
    if (!o.onto && StreamsNewImage(o)) {
        DrawStreamed<std::uint16_t>(std::nullopt, convert, o, io);
        return ExitOk;
    }
    Grey16Image image = StartingImage16(o);
    std::vector<std::uint8_t> bytes;
    // size() counts 16-bit pixels, so half of it is again a quarter of the bytes: 1000000 pixels
    // take 2000000 bytes and reserve 502048.
    bytes.reserve(image.pixels.size() / 2 + 2048);
    DrawInMemory<std::uint16_t>(
        ovantra::BasicImageRef<std::uint16_t>{image.pixels.data(), image.width, image.height,
                                              image.width},
        std::nullopt, convert, o, io, &bytes);
    WriteOutput(o.out.path, bytes, io.out);
    return ExitOk;
}

} // namespace

// The converter's pixel type must match the depth, because the item type deduced from it is drawn
// into an image of that depth. A new rule needs a converter for both pixel types; as written,
// whatever is not Centres is drawn as a trace.
int RunDraw(const DrawOptions& o, const RenderStreams& io) {
    if (o.rule == ListRule::Centres)
        return o.depth == PixelDepth::Eight ? RunDraw8(o, io, &CentreItem<std::uint8_t>)
                                            : RunDraw16(o, io, &CentreItem<std::uint16_t>);
    return o.depth == PixelDepth::Eight ? RunDraw8(o, io, &TraceItem<std::uint8_t>)
                                        : RunDraw16(o, io, &TraceItem<std::uint16_t>);
}

namespace {

constexpr std::string_view DrawUsage =
    R"(  ovantra-render draw (--size W H | --onto IMAGE) --ellipses FILE --out IMAGE
                 [--depth 8|16] [--palette FILE] [--background C] [--rule trace|centres]
                 [--degrees] [--quiet] [--threads N] [--memory BYTES]
)";

// The limits and defaults are spelled out by hand here, so a change to the parser's ranges, the
// streaming limits or the default budget has to be repeated in this text.
constexpr std::string_view DrawHelp =
    R"(draw: draws a list of ellipses, clipped, onto a new image or a copy of an existing one.
  --size W H      a new image, each side 1 ... 2147483647, of value --background C
                  (0 ... 255, or 0 ... 65535 with --depth 16; default 0)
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
  --out IMAGE     the image to write; nothing is written unless every line is good
  --depth 8|16    8 (default): an indexed image, values 0 ... 255; 16: a 16-bit greyscale
                  PNG, values 0 ... 65535 (no BMP, no --palette)
  --palette FILE  1024 bytes: 256 entries of red, green, blue and a spare byte (default:
                  the image's own for --onto, else a grey ramp)
  --degrees       angles in degrees
  --quiet         no progress lines (shown on a terminal when a run takes over a second:
                  lines read, then bands written and the time left)
  --threads N     threads that draw, 1 ... 1024; 0 (the default) is one per core. The
                  image is the same for every N
  --memory BYTES  the budget for the image, with K, M or G for 1024, 1024^2, 1024^3
                  (default 1G). A --size image over it, or beyond 32768 a side or
                  268435456 pixels, is drawn in bands and streamed to the file, never
                  held whole: PNG only. --onto draws in memory only, and an --onto image
                  over the budget is refused
)";

// Parsing finishes before RunDraw starts, so a bad command line is refused before the image, the
// palette or the list is read.
int Draw(std::span<const std::string> args, const RenderStreams& streams) {
    return RunDraw(ParseDrawOptions(args), streams);
}

} // namespace

const Command DrawCommand{"draw", DrawUsage, DrawHelp, &Draw};
