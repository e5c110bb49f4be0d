/*
 * Turns the arguments of draw into a checked DrawOptions, or throws UsageError with a message that
 * names the option. ParseDrawOptions first takes the options in whatever order they come, then
 * runs the checks that involve several of them, since these need the final values. The drawing
 * code relies on these checks and does not repeat them. StreamsNewImage is used both here and when
 * drawing, so the refusals for streamed images apply to exactly the images that will be streamed.
 */
#include "options.h"

#include "image_io/file_output.h"
#include "image_io/image_limits.h"

#include <charconv>
#include <filesystem>
#include <string_view>

[[noreturn]] void UnknownOption(std::string_view command, std::string_view option) {
    throw UsageError(std::string(option) + ": unknown option for " + Quote(command));
}

// Tests whether the option was given, not what its value is.
void Require(const SeenOptions& seen, std::string_view option) {
    if (!seen.Has(option)) throw UsageError(std::string(option) + ": required");
}

std::string ParsePath(std::string_view option, std::string_view text) {
    if (text.empty()) throw UsageError(std::string(option) + ": empty file name");
    return std::string(text);
}

namespace {

// Something that exists and is no regular file: a device, a FIFO (or a directory, which the
// write refuses). Such names seldom carry an extension.
bool ExistsAndIsNoFile(const std::string& path) {
    // With an error code, status reports a failure through its result and does not throw; a path
    // that is not found then counts as not existing.
    std::error_code ignored;
    const auto status = std::filesystem::status(path, ignored);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

} // namespace

// The order of the tests matters. "-" takes unnamedFormat at once, then a known extension decides,
// and only then may an existing device or FIFO go without one. An existing regular file with no
// known extension is still refused.
OutputTarget ParseOutput(std::string_view option, std::string_view text,
                         ImageFormat unnamedFormat) {
    OutputTarget target{ParsePath(option, text), unnamedFormat};
    if (target.path == StandardOutputName) return target;
    if (const auto format = FormatOfName(target.path)) {
        target.format = *format;
        return target;
    }
    if (ExistsAndIsNoFile(target.path)) return target;
    throw UsageError(std::string(option) + ": " + Quote(text) +
                     ": unknown image type; name the file .png or .bmp");
}

namespace {

// Whole bytes, or K, M or G of 1024, 1024^2, 1024^3 bytes: 1 byte ... 2^52 bytes (4194304G).
std::uint64_t ParseBytes(std::string_view option, std::string_view text) {
    std::uint64_t unit = 1;
    std::string_view digits = text;
    if (!text.empty()) {
        switch (text.back()) {
        case 'K': case 'k': unit = std::uint64_t{1} << 10; break;
        case 'M': case 'm': unit = std::uint64_t{1} << 20; break;
        case 'G': case 'g': unit = std::uint64_t{1} << 30; break;
        default: break;
        }
        // "512M" leaves "512" with a unit of 2^20, giving 536870912. A lone "M" leaves nothing and
        // is refused below as not a number.
        if (unit != 1) digits.remove_suffix(1);
    }
    std::uint64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    constexpr std::uint64_t Most = std::uint64_t{1} << 52; // 4194304G
    // Tested before the range, so that trailing characters, as in "12x", are called malformed
    // however large the number is. from_chars accepts no leading space or plus sign, and no minus
    // sign for an unsigned value.
    if (digits.empty() || ptr != end || ec == std::errc::invalid_argument)
        throw UsageError(std::string(option) + ": " + Quote(text) +
                         " is not a number of bytes (such as 512M or 2G)");
    // Dividing the limit avoids an overflow in value * unit: for G, 2^52 / 2^30 is 4194304, so
    // 4194304G passes and 4194305G does not. The product returned below therefore always fits.
    if (ec == std::errc::result_out_of_range || value == 0 || value > Most / unit)
        throw UsageError(std::string(option) + ": " + Quote(text) +
                         " is out of range (1 byte ... 4194304G)");
    return value * unit;
}

PixelDepth ParseDepth(std::string_view option, std::string_view text) {
    if (text == "8") return PixelDepth::Eight;
    if (text == "16") return PixelDepth::Sixteen;
    throw UsageError(std::string(option) + ": " + Quote(text) + ": give 8 or 16");
}

ListRule ParseRule(std::string_view option, std::string_view text) {
    if (text == "trace") return ListRule::Trace;
    if (text == "centres") return ListRule::Centres;
    throw UsageError(std::string(option) + ": " + Quote(text) + ": give trace or centres");
}

} // namespace

DrawOptions ParseDrawOptions(std::span<const std::string> args) {
    DrawOptions o;
    ArgCursor cursor(args);
    SeenOptions seen;
    // Its range depends on --depth, which may come later.
    std::string_view background;
    while (!cursor.Done()) {
        const std::string_view arg = cursor.Next();
        if (!arg.starts_with("--")) throw UsageError(Quote(arg) + ": unexpected argument");
        seen.Add(arg);
        if (arg == "--size") {
            // Each Value call takes the next argument, so the width must be read in a statement
            // before the height.
            const std::int32_t w = ParseInteger(arg, cursor.Value(arg), 1, MaxStreamedSide);
            const std::int32_t h = ParseInteger(arg, cursor.Value(arg), 1, MaxStreamedSide);
            o.size = BitmapSize{w, h};
        } else if (arg == "--onto") {
            o.onto = ParsePath(arg, cursor.Value(arg));
        } else if (arg == "--ellipses") {
            o.ellipses = ParsePath(arg, cursor.Value(arg));
        } else if (arg == "--out") {
            o.out = ParseOutput(arg, cursor.Value(arg), ImageFormat::Png);
        } else if (arg == "--palette") {
            o.palette = ParsePath(arg, cursor.Value(arg));
        } else if (arg == "--depth") {
            o.depth = ParseDepth(arg, cursor.Value(arg));
        } else if (arg == "--background") {
            background = cursor.Value(arg);
        } else if (arg == "--rule") {
            o.rule = ParseRule(arg, cursor.Value(arg));
        } else if (arg == "--degrees") {
            o.degrees = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--memory") {
            o.memory = ParseBytes(arg, cursor.Value(arg));
        } else if (arg == "--threads") {
            // 0 is accepted and kept as it is; ThreadsOf turns it into a count when the bands are
            // planned.
            o.threads = static_cast<std::uint32_t>(ParseInteger(arg, cursor.Value(arg), 0, MaxThreads));
        } else {
            UnknownOption("draw", arg);
        }
    }
    // After these two checks exactly one of size and onto is set, which is why the drawing code
    // may dereference o.size whenever o.onto is empty.
    if (o.size && o.onto) throw UsageError("--size, --onto: give one of them, not both");
    if (!o.size && !o.onto) throw UsageError("--size or --onto: required");
    if (o.onto && seen.Has("--background"))
        throw UsageError("--background: only with --size; --onto keeps the image's pixels");
    // Parsed only now that the depth is final: "--background 300 --depth 16" is accepted in either
    // order, while 300 at depth 8 is out of range. The limit also makes the cast to 16 bits
    // lossless.
    if (seen.Has("--background"))
        o.background = static_cast<std::uint16_t>(
            ParseInteger("--background", background, 0, MaxPixelValue(o.depth)));
    Require(seen, "--ellipses");
    Require(seen, "--out");
    if (o.depth == PixelDepth::Sixteen) {
        if (o.palette)
            throw UsageError("--palette: only with --depth 8; a 16-bit greyscale image has no "
                             "palette");
        // RunDraw16 writes PNG without looking at the format, so BMP has to be stopped here.
        if (o.out.format == ImageFormat::Bmp)
            throw UsageError("--out: " + Quote(o.out.path) +
                             ": --depth 16 writes PNG only; BMP has no 16-bit greyscale");
    }
    // o.size is tested first because StreamsNewImage dereferences it.
    if (o.size && StreamsNewImage(o)) {
        const std::string size = std::to_string(o.size->width) + " x " +
                                 std::to_string(o.size->height);
        if (o.out.format == ImageFormat::Bmp)
            throw UsageError("--out: " + Quote(o.out.path) + ": a " + size +
                             " image is over the --memory budget (or beyond 32768 a side or " +
                             std::to_string(MaxImagePixels) +
                             " pixels) and is written in bands, as PNG only; name a .png file");
        // The smallest band that streaming may use, in bytes. DrawStreamed passes the same
        // MinStreamedBandRows to the planner as its minimum.
        const std::uint64_t bandBytes =
            static_cast<std::uint64_t>(o.size->width) * BytesPerPixel(o.depth) *
            static_cast<std::uint64_t>(MinStreamedBandRows(o.size->height));
        // The same share of the budget that DrawStreamed gives each slot. The amount named in the
        // message is just enough: if there were 4 slots and a band took 1000000 bytes, it would be
        // 8000000, whose share is exactly 1000000, while 7999999 rounds down to 999999 and is
        // refused.
        if (bandBytes > o.memory / 2 / StreamedBandSlots) {
            std::string message = "--memory: ";
            message.append(std::to_string(o.memory))
                .append(" bytes are too few to draw a ")
                .append(size)
                .append(" image in bands: give at least ")
                .append(std::to_string(2 * StreamedBandSlots * bandBytes))
                .append(" (half the budget holds ")
                .append(std::to_string(StreamedBandSlots))
                .append(" bands in flight, each of at least ")
                .append(std::to_string(bandBytes))
                .append(" bytes)");
            throw UsageError(message);
        }
    }
    return o;
}

// Needs o.size to be set. With --memory 256M, which is 268435456 bytes, a 16000 x 16000 image
// stays in memory at 8 bits (256000000 bytes) and is streamed at 16 bits (512000000).
bool StreamsNewImage(const DrawOptions& o) {
    const std::uint64_t bytes = static_cast<std::uint64_t>(o.size->width) *
                                static_cast<std::uint64_t>(o.size->height) * BytesPerPixel(o.depth);
    // The second test does not depend on the budget, so raising --memory cannot bring an image
    // beyond the size limits back into memory: one of 40000 x 10 pixels is streamed although it is
    // small.
    return bytes > o.memory || !ImageSizeAllowed(o.size->width, o.size->height);
}
