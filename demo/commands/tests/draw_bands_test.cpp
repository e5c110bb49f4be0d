// ovantra-render draw on several threads: every thread count gives the file that one thread
// gives, byte for byte, over lists whose pixels depend on the order of their writes.
#include "commands/demo_commands.h"

#include "testing/files/bmp_reader.h"
#include "testing/files/png_fixture.h"
#include "testing/files/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int code;
    std::string err;
};

Outcome Render(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunRender(args, RenderStreams{in, out, err, false, std::nullopt});
    return {code, err.str()};
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Lists on an image of Width x Height: small ellipses, so that DrawList cuts the image into many
// bands, and some large ones that cross all of them.
constexpr int Width = 150;
constexpr int Height = 230;

std::string Header() {
    return "cx,cy,a,b,angle,fill,outline,xor,or\n";
}

struct Cell {
    double cx, cy, a, b, angle;
    std::string fill, outline, xorOutline, orFill;
};

std::string Csv(const std::vector<Cell>& cells) {
    std::ostringstream s;
    s.precision(17);
    s << Header();
    for (const Cell& c : cells)
        s << c.cx << ',' << c.cy << ',' << c.a << ',' << c.b << ',' << c.angle << ',' << c.fill
          << ',' << c.outline << ',' << c.xorOutline << ',' << c.orFill << '\n';
    return s.str();
}

// Seeded: centres from margin outside the image to margin beyond it, axes up to maxAxis, with a
// large ellipse every so often.
std::vector<Cell> Scatter(int n, double margin, double maxAxis, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(-margin, Width + margin),
        y(-margin, Height + margin), axis(0.5, maxAxis), angle(-4, 4);
    std::vector<Cell> cells;
    for (int i = 0; i < n; ++i) {
        Cell c{x(random), y(random), axis(random), axis(random), angle(random), "", "", "", ""};
        if (i % 97 == 0) c.a = 3 * Height; // through every band
        cells.push_back(c);
    }
    return cells;
}

std::string Value(std::mt19937& random) {
    return std::to_string(std::uniform_int_distribution<int>(1, 255)(random));
}

struct List {
    const char* name;
    std::string csv;
};

std::vector<List> Lists() {
    std::mt19937 random(7);
    // Fills and outlines that overlap, so that the last writer of a pixel shows.
    std::vector<Cell> painted = Scatter(600, 10, 9, 1);
    for (Cell& c : painted) {
        c.fill = Value(random);
        c.outline = Value(random);
    }
    // Each XOR outline drawn twice, the second far later: the pairs cancel only when every pixel
    // sees both.
    std::vector<Cell> xorPairs = Scatter(400, 10, 12, 2);
    for (Cell& c : xorPairs) c.xorOutline = Value(random);
    const std::size_t half = xorPairs.size();
    for (std::size_t i = 0; i < half; ++i) xorPairs.push_back(xorPairs[i]);
    for (std::size_t i = 0; i < half; i += 3) xorPairs[i].fill = Value(random);
    // OR-ed bits over set pixels: order matters between a set and an OR.
    std::vector<Cell> ored = Scatter(600, 10, 9, 3);
    for (std::size_t i = 0; i < ored.size(); ++i) {
        if (i % 2 == 0) ored[i].orFill = std::to_string(1 << (i % 8));
        else ored[i].fill = Value(random);
    }
    // Mostly outside the image, across every edge and corner.
    std::vector<Cell> outside = Scatter(500, 200, 60, 4);
    for (Cell& c : outside) {
        c.outline = Value(random);
        c.xorOutline = Value(random);
    }
    return {{"painted", Csv(painted)},
            {"xor pairs", Csv(xorPairs)},
            {"or", Csv(ored)},
            {"partly outside", Csv(outside)}};
}

TEST(RenderDrawBands, EveryThreadCountWritesTheSameFile) {
    TempDir dir;
    for (const List& list : Lists()) {
        WriteText(dir.File("list.csv"), list.csv);
        for (const char* depth : {"8", "16"}) {
            SCOPED_TRACE(std::string(list.name) + ", depth " + depth);
            auto draw = [&](const std::string& threads, const std::string& out) {
                const Outcome r = Render({"draw", "--size", std::to_string(Width),
                                          std::to_string(Height), "--background", "3", "--depth",
                                          depth, "--ellipses", dir.File("list.csv"), "--out",
                                          dir.File(out), "--threads", threads});
                EXPECT_EQ(r.code, 0) << r.err;
                return ReadFileBytes(dir.File(out));
            };
            const std::vector<std::uint8_t> one = draw("1", "one.png");
            for (const char* threads : {"2", "3", "8", "0"}) {
                SCOPED_TRACE(std::string("threads ") + threads);
                EXPECT_EQ(draw(threads, "many.png"), one);
            }
        }
    }
}

TEST(RenderDrawBands, ThreadsOutOfRangeAreRefused) {
    for (const char* threads : {"-1", "1025", "two", ""}) {
        SCOPED_TRACE(threads);
        const Outcome r = Render({"draw", "--size", "4", "4", "--ellipses", "l.csv", "--out",
                                  "o.png", "--threads", threads});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.starts_with(std::string("ovantra-render: --threads: '") + threads + "'"))
            << r.err;
    }
}

} // namespace
