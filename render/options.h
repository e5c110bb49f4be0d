// The render commands' options, read from their arguments (the command name already taken).
#pragma once

#include "image_format.h"

#include "raster/raster.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Ranges accepted on the command line; --help lists them.
inline constexpr std::int32_t MaxPresses = 100000;
inline constexpr std::int32_t MaxBitmapSide = 16384;
inline constexpr double MaxSemiAxis = 16384;
inline constexpr double MaxAngle = 1000; // radians, either sign

struct PressesOptions {
    std::int32_t count = 0;
    OutputTarget out;
    bool stats = false;
};

struct BitmapSize {
    std::int32_t width;
    std::int32_t height;
};

struct PixelPosition {
    std::int32_t x;
    std::int32_t y;
};

struct EllipseOptions {
    double a = 0;
    double b = 0;
    double angle = 0;
    EllipseMode mode = emSet;
    std::int32_t colour = 255;
    std::optional<BitmapSize> size; // as given, before rounding
    std::optional<PixelPosition> centre;
    std::optional<OutputTarget> out;
    bool edges = false;
};

// The name that means standard input, for --ellipses.
inline constexpr const char* StandardInputName = "-";

struct DrawOptions {
    std::optional<BitmapSize> size; // exactly one of size and onto
    std::optional<std::string> onto;
    std::string ellipses; // "-": standard input
    OutputTarget out;
    std::optional<std::string> palette;
    std::uint8_t background = 0; // only with size
    bool degrees = false;
    bool quiet = false;
};

// All throw UsageError naming the offending argument, and HelpRequested for -h or --help in
// the place of an option.
PressesOptions ParsePressesOptions(std::span<const std::string> args);
EllipseOptions ParseEllipseOptions(std::span<const std::string> args);
DrawOptions ParseDrawOptions(std::span<const std::string> args);
