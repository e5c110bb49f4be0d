/*
 * Steps a 64-bit state by multiply-and-add, wrapping at 2^64, for each draw; the state is per
 * thread, so threads never disturb each other's sequence.
 */
#include "random.h"

namespace {
thread_local std::uint64_t state = RandomStartState;
constexpr std::uint64_t Multiplier = 0x0000015A00004E35ull;
} // namespace

std::int32_t LongRandom() {
    state = state * Multiplier + 1;
    return static_cast<std::int32_t>((state >> 32) & 0x7FFFFFFFu);
}

std::int32_t Random(std::int32_t n) {
    if (n == 0) return 0;
    return LongRandom() % n;
}

std::uint64_t RandomState() {
    return state;
}
void SetRandomState(std::uint64_t s) {
    state = s;
}
