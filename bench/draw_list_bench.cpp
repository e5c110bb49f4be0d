// ovantra-render draw on a long list against the library alone on the same ellipses: what
// reading the list, rounding, checking and writing the PNG add to the drawing. And the library's
// DrawList on one and on two threads against the loop of Draw that it must equal.
//
// The list: 1,000,000 ellipses of the demo's sizes (a 40 ... 89, b 3 ... a - 3), at any angle,
// each filled and outlined, with centres all over a 4096 x 4096 image (some across its edges).
#include "commands/demo_commands.h"

#include <ovantra/ovantra.h>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t Side = 4096;
constexpr int ListLength = 1'000'000;

struct Entry {
    ovantra::Ellipse e;
    std::uint8_t fill;
    std::uint8_t outline;
};

std::vector<Entry> MakeEntries() {
    std::mt19937_64 random(8);
    std::uniform_int_distribution<int> centre(0, Side - 1), colour(1, 254);
    std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi);
    std::vector<Entry> entries;
    entries.reserve(ListLength);
    for (int i = 0; i < ListLength; ++i) {
        const int a = std::uniform_int_distribution<int>(40, 89)(random);
        const int b = std::uniform_int_distribution<int>(3, a - 3)(random);
        const int fill = colour(random);
        entries.push_back({{centre(random), centre(random), double(a), double(b), angle(random)},
                           static_cast<std::uint8_t>(fill),
                           static_cast<std::uint8_t>(255 - fill)});
    }
    return entries;
}

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = MakeEntries();
    return entries;
}

// Written once per run; the angle in its shortest exact form, so that both benchmarks draw the
// very same ellipses.
class ListFile {
public:
    ListFile() {
        dir_ = std::filesystem::temp_directory_path() / "ovantra-draw-bench";
        std::filesystem::create_directories(dir_);
        std::ofstream out(List(), std::ios::binary);
        out << "cx,cy,a,b,angle,fill,outline\n";
        char number[32];
        for (const Entry& x : Entries()) {
            const auto end = std::to_chars(number, number + sizeof number, x.e.angle).ptr;
            out << x.e.cx << ',' << x.e.cy << ',' << x.e.a << ',' << x.e.b << ','
                << std::string_view(number, static_cast<std::size_t>(end - number)) << ','
                << int{x.fill} << ',' << int{x.outline} << '\n';
        }
    }
    ~ListFile() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string List() const { return (dir_ / "list.csv").string(); }
    std::string Out() const { return (dir_ / "out.png").string(); }

private:
    std::filesystem::path dir_;
};

const ListFile& TheListFile() {
    static const ListFile file;
    return file;
}

// The whole command, as run from a shell: read and parse the list, draw, encode and write the
// PNG (to a temporary file that is then renamed into place).
void BM_DrawList(benchmark::State& state) {
    const ListFile& file = TheListFile();
    const std::vector<std::string> args = {
        "draw",  "--size",  std::to_string(Side), std::to_string(Side), "--ellipses", file.List(),
        "--out", file.Out()};
    for (auto _ : state) {
        std::istringstream in;
        std::ostringstream out, err;
        if (RunRender(args, RenderStreams{in, out, err, false, std::nullopt}) != 0)
            state.SkipWithError(err.str().c_str());
    }
    state.SetItemsProcessed(state.iterations() * ListLength);
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The library alone on the same ellipses, already in memory, onto a cleared image.
void BM_DrawListLibraryOnly(benchmark::State& state) {
    const std::vector<Entry>& entries = Entries();
    std::vector<std::uint8_t> pixels(std::size_t{Side} * Side);
    const ovantra::ImageRef image{pixels.data(), Side, Side, Side};
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(pixels.begin(), pixels.end(), 0);
        state.ResumeTiming();
        for (const Entry& x : entries) ovantra::FillOutlined(image, x.e, x.fill, x.outline);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ListLength);
}
BENCHMARK(BM_DrawListLibraryOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

const std::vector<ovantra::ListItem<std::uint8_t>>& Items() {
    static const std::vector<ovantra::ListItem<std::uint8_t>> items = [] {
        std::vector<ovantra::ListItem<std::uint8_t>> list;
        list.reserve(ListLength);
        for (const Entry& x : Entries()) list.push_back({x.e, {x.fill, x.outline}});
        return list;
    }();
    return items;
}

// Draw on each item in turn: what DrawList must equal, pixel for pixel, and beat in time.
// The processor time of every thread of the process (std::clock), beside the wall time: on a
// machine that others load, it shows what the threads cost even when the wall time cannot show
// what they gain.
void ReportProcessCpu(benchmark::State& state, double seconds) {
    state.SetItemsProcessed(state.iterations() * ListLength);
    state.counters["process_cpu_ms"] =
        benchmark::Counter(1000 * seconds / static_cast<double>(state.iterations()));
}

void BM_DrawListSequentialDraw(benchmark::State& state) {
    double processCpu = 0;
    const auto& items = Items();
    std::vector<std::uint8_t> pixels(std::size_t{Side} * Side);
    const ovantra::ImageRef image{pixels.data(), Side, Side, Side};
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(pixels.begin(), pixels.end(), 0);
        state.ResumeTiming();
        const std::clock_t start = std::clock();
        for (const auto& item : items) ovantra::Draw(image, item.ellipse, item.paint);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
        processCpu += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    ReportProcessCpu(state, processCpu);
}
BENCHMARK(BM_DrawListSequentialDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// DrawList with state.range(0) threads and the band height it chooses (state.range(1) rows
// when given), wall time.
void BM_DrawListEngine(benchmark::State& state) {
    const auto& items = Items();
    std::vector<std::uint8_t> pixels(std::size_t{Side} * Side);
    const ovantra::ImageRef image{pixels.data(), Side, Side, Side};
    const ovantra::DrawListOptions options{static_cast<std::uint32_t>(state.range(0)),
                                           static_cast<std::int32_t>(state.range(1))};
    double processCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(pixels.begin(), pixels.end(), 0);
        state.ResumeTiming();
        const std::clock_t start = std::clock();
        ovantra::DrawList(image, items.data(), items.size(), options);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
        processCpu += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    ReportProcessCpu(state, processCpu);
}
BENCHMARK(BM_DrawListEngine)
    ->ArgNames({"threads", "band"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
