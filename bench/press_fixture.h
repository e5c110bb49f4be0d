// The 25 ellipses of the demo's first press, drawn from a fresh generator after the palette
// set-up, so that every benchmark times the same work.
#pragma once

#include "app/core/press.h"
#include "app/core/random.h"

#include <vector>

inline std::vector<PressEllipse> FirstPressEllipses() {
    ResetRandom();
    std::uint8_t palette[PaletteSize];
    SetupPalette(palette);
    std::vector<PressEllipse> ellipses;
    for (int i = 0; i < PressEllipseCount; ++i) ellipses.push_back(NextPressEllipse());
    return ellipses;
}
