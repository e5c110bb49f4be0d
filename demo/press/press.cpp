#include "press.h"

#include "degrees.h"
#include "random.h"

#include <algorithm>
#include <cmath>

PressEllipse NextPressEllipse() {
    PressEllipse e{};
    e.degrees = Random(180);
    e.angle = DegreesToAngle(e.degrees);
    e.cx = Random(200) + 100;
    e.cy = Random(200) + 100;
    e.a = Random(50) + 40;
    e.b = Random(static_cast<std::int32_t>(std::trunc(e.a)) - 5) + 3;
    e.colour = Random(254) + 1;
    return e;
}

void SetupPalette(std::uint8_t (&palData)[PaletteSize]) {
    for (int i = 1; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) palData[4 * i + c] = static_cast<std::uint8_t>(Random(256));
        palData[4 * i + 3] = 0;
    }
    std::fill_n(palData, 4, std::uint8_t{0});
}

std::int32_t DrawPressEllipse(RowTable rows, const PressEllipse& e, std::int32_t* edges,
                              const GeometryErrorHandler& onGeometryError) {
    std::fill_n(edges, PressSide, NoEdge);
    // The fill and the outline share their geometry, so one call sets the ellipse up and traces
    // it once for both, where a fill call and an outline call would do each twice; the pixels
    // and the result are those of the two calls.
    const std::int32_t result =
        DrawFilledEllipse(rows, e.a, e.b, e.angle, e.cx, e.cy, e.colour, 255 - e.colour, edges);
    if (result != EllipseDrawn && onGeometryError) onGeometryError();
    return result;
}

void RunPress(RowTable rows, const GeometryErrorHandler& onGeometryError) {
    ClearBmp(rows, PressSide, PressSide);
    std::int32_t edges[PressSide];
    for (std::int32_t i = 0; i < PressEllipseCount; ++i)
        DrawPressEllipse(rows, NextPressEllipse(), edges, onGeometryError);
}
