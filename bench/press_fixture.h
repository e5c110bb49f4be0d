// The ellipses of the demo's presses, drawn from a fresh generator after the palette set-up, so
// that every benchmark times the same work and no benchmark times the generator.
#pragma once

#include "press/press.h"
#include "press/random.h"

#include <cstddef>
#include <span>
#include <vector>

// Presses 1 ... count, PressEllipseCount ellipses each, one after the other.
inline std::vector<PressEllipse> PressEllipses(int count) {
    ResetRandom();
    std::uint8_t palette[PaletteSize];
    SetupPalette(palette);
    std::vector<PressEllipse> ellipses;
    for (int i = 0; i < count * PressEllipseCount; ++i) ellipses.push_back(NextPressEllipse());
    return ellipses;
}

// Press index (0 for press 1) of PressEllipses' result.
inline std::span<const PressEllipse> PressAt(const std::vector<PressEllipse>& ellipses,
                                             std::size_t index) {
    return std::span(ellipses).subspan(index * PressEllipseCount, PressEllipseCount);
}

// The first press's ellipses.
inline std::vector<PressEllipse> FirstPressEllipses() {
    return PressEllipses(1);
}

// The presses that the Presses benchmarks run, and how often each repetition runs every one of
// them: the later presses have more work than the first, so a repetition covers all of them
// equally and the time per iteration is the time of an average press.
inline constexpr int BenchPresses = 300;
inline constexpr int BenchCycles = 5;
inline constexpr int BenchIterations = BenchPresses * BenchCycles;
