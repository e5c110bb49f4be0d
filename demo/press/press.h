// One press of the demo's "Test" button, without a window: clear the 400 x 400 bitmap, then
// draw 25 random ellipses, each filled and then outlined in the complementary index. The
// window, the command line, the tests and the benchmarks all run this code.
#pragma once

#include "raster/raster.h"

#include <cstdint>
#include <functional>

inline constexpr std::int32_t PressSide = 400;
inline constexpr std::int32_t PressEllipseCount = 25;
inline constexpr std::int32_t PaletteSize = 1024; // 256 entries of red, green, blue, spare

// The six draws of one ellipse, in the order they are drawn, and what follows from them.
struct PressEllipse {
    std::int32_t degrees; // 0 ... 179
    double angle;         // degrees * pi / 180, rounded as the demo rounds it
    std::int32_t cx;      // 100 ... 299
    std::int32_t cy;      // 100 ... 299, counted from the bottom row
    double a;             // 40 ... 89
    double b;             // 3 ... a - 3
    std::int32_t colour;  // fill index 1 ... 254; the outline uses 255 - colour
};

// Makes the next six draws of the generator.
PressEllipse NextPressEllipse();

// Palette set-up: 765 draws for entries 1 ... 255 (red, green, blue), entry 0 black, every
// spare byte 0.
void SetupPalette(std::uint8_t (&palData)[PaletteSize]);

using GeometryErrorHandler = std::function<void()>;

// Fills the ellipse (edges, PressSide entries, reset first), then outlines it in 255 - colour,
// with DrawFilledEllipse. Returns the outline's result; a non-zero one is reported to
// onGeometryError when it is set.
std::int32_t DrawPressEllipse(RowTable rows, const PressEllipse& e, std::int32_t* edges,
                              const GeometryErrorHandler& onGeometryError);

// Clears bitmap rows (PressSide x PressSide) and draws the 25 ellipses of the next press,
// drawing each one's numbers just before drawing it. A floating-point fault ends the press
// with its exception, leaving the generator where that ellipse's draws left it.
void RunPress(RowTable rows, const GeometryErrorHandler& onGeometryError);
