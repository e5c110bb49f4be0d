// The demo's pseudo-random generator: a 64-bit linear congruential state that every start of
// the program leaves in the same place, so the palette and every press repeat exactly.
#pragma once

#include <cstdint>

// State at the first draw after start-up.
inline constexpr std::uint64_t RandomStartState = 22695478;

// Advances the state and returns bits 32 to 62 of the new state: 0 ... 2147483647.
std::int32_t LongRandom();

// LongRandom() % n (truncating); 0 without a draw when n is 0.
std::int32_t Random(std::int32_t n);

// The calling thread's state, for tests and tools that need to start over.
std::uint64_t RandomState();
void SetRandomState(std::uint64_t state);
inline void ResetRandom() {
    SetRandomState(RandomStartState);
}
