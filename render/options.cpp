/*
 * Turns the arguments after a command name into that command's options structure, or throws
 * UsageError. The three parsers share one pattern: an ArgCursor walks the arguments, SeenOptions
 * records each option name, and the branch for that name takes its values from the cursor and
 * checks their range. Rules that involve several options, and missing ones, are checked after the
 * loop, because options may come in any order. Whether an ellipse fits its bitmap is not decided
 * here.
 */
#include "options.h"

#include "args.h"
#include "file_output.h"
#include "image_limits.h"

#include <filesystem>
#include <set>
#include <string_view>

namespace {

// Each option may be given once: a repeated one is more likely a typo than an override.
class SeenOptions {
public:
    // emplace reports false when the name is already in the set, so "--out a.png --out b.png"
    // fails at the second --out.
    void Add(std::string_view option) {
        if (!seen_.emplace(option).second)
            throw UsageError(std::string(option) + ": given more than once");
    }
    bool Has(std::string_view option) const { return seen_.contains(option); }

private:
    // The set owns copies of the names. std::less<> allows lookup by string_view without building
    // a string first.
    std::set<std::string, std::less<>> seen_;
};

// Marked noreturn because the parsers call it as the last branch of their option chains and expect
// no way back into the loop.
[[noreturn]] void UnknownOption(std::string_view command, std::string_view option) {
    throw UsageError(std::string(option) + ": unknown option for " + Quote(command));
}

// Tests whether the option was given, not what it was set to, so "--b 0" counts as present.
void Require(const SeenOptions& seen, std::string_view option) {
    if (!seen.Has(option)) throw UsageError(std::string(option) + ": required");
}

// Rejects only an empty name, such as an unset shell variable in quotes produces. Whether the file
// exists is left to the code that opens it.
std::string ParsePath(std::string_view option, std::string_view text) {
    if (text.empty()) throw UsageError(std::string(option) + ": empty file name");
    return std::string(text);
}

// Something that exists and is no regular file: a device, a FIFO (or a directory, which the
// write refuses). Such names seldom carry an extension.
bool ExistsAndIsNoFile(const std::string& path) {
    // The error_code overload keeps status from throwing. A name that does not exist yet gives
    // false, and a symbolic link is judged by its target.
    std::error_code ignored;
    const auto status = std::filesystem::status(path, ignored);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

// The extension chooses the format. Standard output, devices and FIFOs get the command's own.
OutputTarget ParseOutput(std::string_view option, std::string_view text,
                         ImageFormat unnamedFormat) {
    // The order of the tests matters. "-" is settled first, then a known extension wins even for a
    // name that does not exist yet, and only then is the file system asked. So "x.png" gives PNG,
    // "/dev/null" keeps unnamedFormat, and a plain new name "x" is refused.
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

// The match is exact, including case: "Set" is refused. A new mode also has to be added to the
// message below and to the help text.
EllipseMode ParseMode(std::string_view option, std::string_view text) {
    if (text == "set") return emSet;
    if (text == "xor") return emXor;
    if (text == "edges") return emEdges;
    if (text == "fill") return emFill;
    throw UsageError(std::string(option) + ": unknown mode " + Quote(text) +
                     " (set, xor, edges or fill)");
}

} // namespace

PressesOptions ParsePressesOptions(std::span<const std::string> args) {
    PressesOptions o;
    ArgCursor cursor(args);
    bool haveCount = false;
    SeenOptions seen;
    while (!cursor.Done()) {
        const std::string_view arg = cursor.Next();
        // Anything without a leading "--" is taken as N, before or after the options. "-5"
        // therefore lands here too and is refused by the range, which starts at 1.
        if (!arg.starts_with("--")) {
            if (haveCount) throw UsageError(Quote(arg) + ": unexpected argument");
            o.count = ParseInteger("N", arg, 1, MaxPresses);
            haveCount = true;
            continue;
        }
        // Recorded before the value is read, so a repeated option is reported as such even if its
        // second value is also bad.
        seen.Add(arg);
        if (arg == "--out")
            o.out = ParseOutput(arg, cursor.Value(arg), ImageFormat::Bmp);
        else if (arg == "--stats")
            o.stats = true;
        else
            UnknownOption("presses", arg);
    }
    // N has no option name for SeenOptions to hold, hence the separate flag.
    if (!haveCount) throw UsageError("N: the number of presses is required");
    Require(seen, "--out");
    return o;
}

EllipseOptions ParseEllipseOptions(std::span<const std::string> args) {
    EllipseOptions o;
    ArgCursor cursor(args);
    SeenOptions seen;
    while (!cursor.Done()) {
        const std::string_view arg = cursor.Next();
        if (!arg.starts_with("--")) throw UsageError(Quote(arg) + ": unexpected argument");
        seen.Add(arg);
        if (arg == "--a") {
            o.a = ParseNumber(arg, cursor.Value(arg), 0, MaxSemiAxis);
        } else if (arg == "--b") {
            // Zero is within range, and b is not compared with a here, since --a may still follow.
            o.b = ParseNumber(arg, cursor.Value(arg), 0, MaxSemiAxis);
        } else if (arg == "--angle") {
            o.angle = ParseNumber(arg, cursor.Value(arg), -MaxAngle, MaxAngle);
        } else if (arg == "--mode") {
            o.mode = ParseMode(arg, cursor.Value(arg));
        } else if (arg == "--colour") {
            o.colour = ParseInteger(arg, cursor.Value(arg), 0, 255);
        } else if (arg == "--size") {
            // Each call to Value takes the next argument, so width must be read before height:
            // "--size 640 480" gives w = 640 and h = 480.
            const std::int32_t w = ParseInteger(arg, cursor.Value(arg), 1, MaxBitmapSide);
            const std::int32_t h = ParseInteger(arg, cursor.Value(arg), 1, MaxBitmapSide);
            // Kept unrounded: 101 x 51 is stored as given, although the bitmap becomes 104 x 52 by
            // the rule in the help.
            o.size = BitmapSize{w, h};
        } else if (arg == "--centre") {
            // Coordinates count from 0, so the largest is one less than the largest side: 16383.
            // The actual bitmap may be smaller; that is not checked here.
            const std::int32_t x = ParseInteger(arg, cursor.Value(arg), 0, MaxBitmapSide - 1);
            const std::int32_t y = ParseInteger(arg, cursor.Value(arg), 0, MaxBitmapSide - 1);
            o.centre = PixelPosition{x, y};
        } else if (arg == "--out") {
            o.out = ParseOutput(arg, cursor.Value(arg), ImageFormat::Bmp);
        } else if (arg == "--edges") {
            o.edges = true;
        } else {
            UnknownOption("ellipse", arg);
        }
    }
    // All three default to 0, which is also an accepted value, so only the record of seen options
    // can tell a missing one. --out is not required and stays empty when absent.
    Require(seen, "--a");
    Require(seen, "--b");
    Require(seen, "--angle");
    return o;
}

DrawOptions ParseDrawOptions(std::span<const std::string> args) {
    DrawOptions o;
    ArgCursor cursor(args);
    SeenOptions seen;
    while (!cursor.Done()) {
        const std::string_view arg = cursor.Next();
        if (!arg.starts_with("--")) throw UsageError(Quote(arg) + ": unexpected argument");
        seen.Add(arg);
        if (arg == "--size") {
            const std::int32_t w = ParseInteger(arg, cursor.Value(arg), 1, MaxImageSide);
            const std::int32_t h = ParseInteger(arg, cursor.Value(arg), 1, MaxImageSide);
            // Each side can be in range while the product is not: 32768 x 8192 is exactly
            // 268435456 pixels and passes, 32768 x 8193 does not.
            if (!ImageSizeAllowed(w, h))
                throw UsageError(std::string(arg) + ": " + std::to_string(w) + " x " +
                                 std::to_string(h) + " is more than " +
                                 std::to_string(MaxImagePixels) + " pixels");
            o.size = BitmapSize{w, h};
        } else if (arg == "--onto") {
            o.onto = ParsePath(arg, cursor.Value(arg));
        } else if (arg == "--ellipses") {
            o.ellipses = ParsePath(arg, cursor.Value(arg));
        } else if (arg == "--out") {
            o.out = ParseOutput(arg, cursor.Value(arg), ImageFormat::Png);
        } else if (arg == "--palette") {
            o.palette = ParsePath(arg, cursor.Value(arg));
        } else if (arg == "--background") {
            // The range check comes before the cast, so no value is cut off.
            o.background = static_cast<std::uint8_t>(ParseInteger(arg, cursor.Value(arg), 0, 255));
        } else if (arg == "--degrees") {
            o.degrees = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else {
            UnknownOption("draw", arg);
        }
    }
    // Together these two tests ensure that exactly one of size and onto is set, which DrawOptions
    // promises to its users.
    if (o.size && o.onto) throw UsageError("--size, --onto: give one of them, not both");
    if (!o.size && !o.onto) throw UsageError("--size or --onto: required");
    // Asks SeenOptions because an explicit "--background 0" leaves the same value as the default.
    if (o.onto && seen.Has("--background"))
        throw UsageError("--background: only with --size; --onto keeps the image's pixels");
    Require(seen, "--ellipses");
    Require(seen, "--out");
    return o;
}
