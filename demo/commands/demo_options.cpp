/*
 * Turns the arguments of the two demo commands into option structs, throwing UsageError on bad
 * input. Both parsers walk a cursor once, taking each option's values from it as they go, and note
 * every option in a seen-set. Required options are checked against that set after the loop, so
 * arguments may come in any order.
 */
#include "demo_options.h"

#include <string_view>

namespace {

// The match is exact and case-sensitive, so "Set" is an error; option serves only to name the
// culprit in the message.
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
        if (!arg.starts_with("--")) {
            // N may stand before, between or after the options, but only once: in "5 --stats 6"
            // the 6 ends here.
            if (haveCount) throw UsageError(Quote(arg) + ": unexpected argument");
            o.count = ParseInteger("N", arg, 1, MaxPresses);
            haveCount = true;
            continue;
        }
        seen.Add(arg);
        if (arg == "--out")
            o.out = ParseOutput(arg, cursor.Value(arg), ImageFormat::Bmp);
        else if (arg == "--stats")
            o.stats = true;
        else if (arg == "--digest")
            o.digest = true;
        else
            UnknownOption("presses", arg);
    }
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
            // Zero and b > a pass here; RunEllipse reports them once the set-up or DrawEllipse
            // turns them down.
            o.a = ParseNumber(arg, cursor.Value(arg), 0, MaxSemiAxis);
        } else if (arg == "--b") {
            o.b = ParseNumber(arg, cursor.Value(arg), 0, MaxSemiAxis);
        } else if (arg == "--angle") {
            o.angle = ParseNumber(arg, cursor.Value(arg), -MaxAngle, MaxAngle);
        } else if (arg == "--mode") {
            o.mode = ParseMode(arg, cursor.Value(arg));
        } else if (arg == "--colour") {
            o.colour = ParseInteger(arg, cursor.Value(arg), 0, 255);
        } else if (arg == "--size") {
            // Two separate statements fix the order in which the cursor gives up its values:
            // width, then height.
            const std::int32_t w = ParseInteger(arg, cursor.Value(arg), 1, MaxBitmapSide);
            const std::int32_t h = ParseInteger(arg, cursor.Value(arg), 1, MaxBitmapSide);
            o.size = BitmapSize{w, h};
        } else if (arg == "--centre") {
            // Positions count from 0, so the last one in the largest bitmap is 16383.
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
    // A missing semi-axis would otherwise look like a given 0, the field's default.
    Require(seen, "--a");
    Require(seen, "--b");
    Require(seen, "--angle");
    return o;
}
