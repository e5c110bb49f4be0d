// Our correctly rounded sine and cosine against the C library's sincosl, per call, over the same
// angles: random extended values in [0, pi) and the demo's 180 whole-degree angles.
#include "fpu/sine_cosine.h"
#include "press/degrees.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The same angle in two forms: the long double that sincosl takes, and the parts that our own
// routines take. Both are made beforehand, so no timed call pays for the conversion.
struct Angle {
    long double value;
    ExtendedParts parts;
};

// Copies raw bytes, so it holds only where long double is the little-endian x87 extended format:
// eight bytes of significand, then sign and exponent at offset 8.
Angle MakeAngle(long double value) {
    Angle a{value, {}};
    std::memcpy(&a.parts.significand, &value, sizeof a.parts.significand);
    std::memcpy(&a.parts.signExponent, reinterpret_cast<const char*>(&value) + 8,
                sizeof a.parts.signExponent);
    return a;
}

// Random significands over [0, pi), uniform in value; a fixed seed, so every run times the same.
const std::vector<Angle>& RandomAngles() {
    static const std::vector<Angle> angles = [] {
        std::mt19937_64 random(20240611);
        std::vector<Angle> v;
        const long double pi = 3.14159265358979323846264338327950288L;
        // A 64-bit draw fits the extended significand exactly, and scaling by 2^-64 brings it into
        // [0, 1) before pi stretches it: a draw of 2^63 gives 0.5, hence pi / 2.
        for (int i = 0; i < 4096; ++i)
            v.push_back(MakeAngle(static_cast<long double>(random()) * 0x1p-64L * pi));
        return v;
    }();
    return angles;
}

const std::vector<Angle>& DemoAngles() {
    static const std::vector<Angle> angles = [] {
        std::vector<Angle> v;
        for (std::int32_t d = 0; d < 180; ++d) v.push_back(MakeAngle(DegreesToAngle(d)));
        return v;
    }();
    return angles;
}

// One call per iteration, going round the table. The table must not be empty, since angles[i] is
// read before the index wraps.
template <class Call>
void TimeCalls(benchmark::State& state, const std::vector<Angle>& angles, Call&& call) {
    std::size_t i = 0;
    for (auto _ : state) {
        call(angles[i]);
        i = i + 1 == angles.size() ? 0 : i + 1;
    }
}

// Takes the table's function rather than the table, so the angles are built when a benchmark first
// runs, and before its timed loop starts.
void CorrectlyRounded(benchmark::State& state, const std::vector<Angle>& (*angles)()) {
    TimeCalls(state, angles(), [](const Angle& a) {
        benchmark::DoNotOptimize(CorrectlyRoundedSinCos(a.parts));
    });
}

// Also counts the angles it leaves to the exact path.
void Fast(benchmark::State& state, const std::vector<Angle>& (*angles)()) {
    // A total over all iterations, not a share of the table: one refused angle among the 180
    // counts 10 times in 1800 iterations.
    std::int64_t refused = 0;
    TimeCalls(state, angles(), [&refused](const Angle& a) {
        SineCosine r;
        if (!FastSinCos(a.parts, r)) ++refused;
        benchmark::DoNotOptimize(r);
    });
    state.counters["refused"] = static_cast<double>(refused);
}

void Exact(benchmark::State& state, const std::vector<Angle>& (*angles)()) {
    TimeCalls(state, angles(),
              [](const Angle& a) { benchmark::DoNotOptimize(ExactSinCos(a.parts)); });
}

void CLibrary(benchmark::State& state, const std::vector<Angle>& (*angles)()) {
    TimeCalls(state, angles(), [](const Angle& a) {
        long double s, c;
        ::sincosl(a.value, &s, &c);
        // Both results are marked as used, so that the compiler cannot drop the work for either.
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(c);
    });
}

BENCHMARK_CAPTURE(CorrectlyRounded, random, RandomAngles)->Name("BM_SinCos/ours/random");
BENCHMARK_CAPTURE(Fast, random, RandomAngles)->Name("BM_SinCos/ours_fast/random");
BENCHMARK_CAPTURE(Exact, random, RandomAngles)->Name("BM_SinCos/ours_exact/random");
BENCHMARK_CAPTURE(CLibrary, random, RandomAngles)->Name("BM_SinCos/sincosl/random");
BENCHMARK_CAPTURE(CorrectlyRounded, demo, DemoAngles)->Name("BM_SinCos/ours/demo");
BENCHMARK_CAPTURE(Fast, demo, DemoAngles)->Name("BM_SinCos/ours_fast/demo");
BENCHMARK_CAPTURE(Exact, demo, DemoAngles)->Name("BM_SinCos/ours_exact/demo");
BENCHMARK_CAPTURE(CLibrary, demo, DemoAngles)->Name("BM_SinCos/sincosl/demo");

} // namespace
