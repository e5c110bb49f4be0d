/*
 * Turns the two benchmark arguments, a and a / b, into a cleared image with its ellipses, and
 * converts the measured time into time per ellipse.
 */
#include "bench/size_fixture.h"

#include "press/degrees.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The shared block is sized from this, so a larger a in SizeArgs would run past its end.
constexpr std::int64_t LargestA = 8000;

std::int32_t Side(double a) {
    // The centre, side / 2, is then a + 4 for whole a: a = 2 gives side 12 and centre 6.
    return 2 * static_cast<std::int32_t>(a) + 8;
}

// Large enough for the largest picture; its pages are touched only as pictures use them.
std::uint8_t* SharedBlock() {
    static const std::unique_ptr<std::uint8_t[]> block(
        new std::uint8_t[static_cast<std::size_t>(Side(LargestA)) * Side(LargestA)]);
    return block.get();
}

} // namespace

void SizeArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"a", "a_over_b"});
    for (std::int64_t a : {2, 5, 20, 100, 500, 2000, static_cast<int>(LargestA)})
        for (std::int64_t aOverB : {2, 10}) b->Args({a, aOverB});
}

SizePicture MakeSizePicture(const benchmark::State& state) {
    SizePicture p{};
    p.a = static_cast<double>(state.range(0));
    // For a = 2 and ratio 10 the quotient 0.2 is raised to the minimum.
    p.b = std::max(p.a / static_cast<double>(state.range(1)), ovantra::MinSemiAxis);
    const std::int32_t side = Side(p.a);
    p.image = {SharedBlock(), side, side, side};
    std::memset(p.image.pixels, 0, static_cast<std::size_t>(side) * side);
    for (int k = 0; k < SizeAngleCount; ++k) {
        p.degrees[k] = 4 + 11 * k; // 4 ... 169, none on an axis or a diagonal
        p.ellipses[k] = {side / 2, side / 2, p.a, p.b, DegreesToAngle(p.degrees[k])};
    }
    return p;
}

void CountCalls(benchmark::State& state) {
    // The rate is 16 * iterations / time; kInvert turns it into time / (16 * iterations).
    state.counters["per_call"] = benchmark::Counter(
        SizeAngleCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
