// The options of the demo's commands, presses and ellipse, read from their arguments (the
// command name already taken).
#pragma once

#include "cli/options.h"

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
    bool digest = false;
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

// Both throw UsageError naming the offending argument, and HelpRequested for -h or --help in
// the place of an option.
PressesOptions ParsePressesOptions(std::span<const std::string> args);
EllipseOptions ParseEllipseOptions(std::span<const std::string> args);
