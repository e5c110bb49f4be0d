// The cost of one operation of the software extended arithmetic, on operands like the
// ellipse set-up's (products and sums of doubles of ordinary size), with the x87's own cost
// beside it where there is one. Each benchmark cycles through a table of operands, so that
// neither the branch predictor nor the compiler sees one value repeated.
#include "fpu/soft_extended.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace {

constexpr std::size_t Count = 1024; // a power of two: the index wraps with a mask

struct Operands {
    std::vector<double> a, b;
};

const Operands& Table() {
    static const Operands table = [] {
        std::mt19937_64 random(1);
        std::uniform_real_distribution<double> exponent(-12, 12);
        const auto value = [&] {
            const double d = std::exp2(exponent(random)) * std::exp2(exponent(random));
            return (random() & 1) != 0 ? -d : d;
        };
        Operands t;
        for (std::size_t k = 0; k < Count; ++k) {
            t.a.push_back(value());
            t.b.push_back(value());
        }
        return t;
    }();
    return table;
}

// Both operands as full 64-bit extended numbers: a product and a quotient of doubles.
template <typename Extended>
std::vector<Extended> Values(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<Extended> v;
    for (std::size_t k = 0; k < Count; ++k) v.push_back(Extended(x[k]) * y[k] / 3);
    return v;
}

template <typename Extended, typename Operation>
void RunBinary(benchmark::State& state, Operation operation) {
    const std::vector<Extended> a = Values<Extended>(Table().a, Table().b);
    const std::vector<Extended> b = Values<Extended>(Table().b, Table().a);
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(a[k], b[k]));
        k = (k + 1) & (Count - 1);
    }
}

template <typename Extended, typename Operation>
void RunUnary(benchmark::State& state, Operation operation) {
    std::vector<Extended> a = Values<Extended>(Table().a, Table().b);
    for (Extended& x : a) x = x < 0 ? -x : x; // square roots of real numbers
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation(a[k]));
        k = (k + 1) & (Count - 1);
    }
}

void SoftAdd(benchmark::State& s) {
    RunBinary<SoftExtended>(s, [](auto x, auto y) { return x + y; });
}
void SoftMultiply(benchmark::State& s) {
    RunBinary<SoftExtended>(s, [](auto x, auto y) { return x * y; });
}
void SoftDivide(benchmark::State& s) {
    RunBinary<SoftExtended>(s, [](auto x, auto y) { return x / y; });
}
void SoftLess(benchmark::State& s) {
    RunBinary<SoftExtended>(s, [](auto x, auto y) { return x < y; });
}
void SoftSqrt(benchmark::State& s) {
    RunUnary<SoftExtended>(s, [](auto x) { return Sqrt(x); });
}
void SoftToDouble(benchmark::State& s) {
    RunUnary<SoftExtended>(s, [](auto x) { return static_cast<double>(x); });
}
void SoftToInt64(benchmark::State& s) {
    RunUnary<SoftExtended>(s, [](auto x) { return RoundToInt64(x * 1024); });
}
BENCHMARK(SoftAdd);
BENCHMARK(SoftMultiply);
BENCHMARK(SoftDivide);
BENCHMARK(SoftLess);
BENCHMARK(SoftSqrt);
BENCHMARK(SoftToDouble);
BENCHMARK(SoftToInt64); // a multiplication included, as where the core rounds a scaled value

#if defined(__x86_64__)
using ld = long double;
void X87Add(benchmark::State& s) {
    RunBinary<ld>(s, [](ld x, ld y) { return x + y; });
}
void X87Multiply(benchmark::State& s) {
    RunBinary<ld>(s, [](ld x, ld y) { return x * y; });
}
void X87Divide(benchmark::State& s) {
    RunBinary<ld>(s, [](ld x, ld y) { return x / y; });
}
void X87Less(benchmark::State& s) {
    RunBinary<ld>(s, [](ld x, ld y) { return x < y; });
}
void X87Sqrt(benchmark::State& s) {
    RunUnary<ld>(s, [](ld x) { return std::sqrt(x); });
}
void X87ToDouble(benchmark::State& s) {
    RunUnary<ld>(s, [](ld x) { return static_cast<double>(x); });
}
void X87ToInt64(benchmark::State& s) {
    RunUnary<ld>(s, [](ld x) { return std::llrint(x * 1024); });
}
BENCHMARK(X87Add);
BENCHMARK(X87Multiply);
BENCHMARK(X87Divide);
BENCHMARK(X87Less);
BENCHMARK(X87Sqrt);
BENCHMARK(X87ToDouble);
BENCHMARK(X87ToInt64);
#endif

} // namespace
