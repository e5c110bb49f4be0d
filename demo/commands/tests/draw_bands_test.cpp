// ovantra-render draw on several threads and streamed in bands: every thread count gives the file
// that one thread gives, byte for byte, and an image streamed under a tiny --memory budget decodes
// to the image drawn in memory, over lists whose pixels depend on the order of their writes.
#include "commands/demo_commands.h"

#include "testing/files/bmp_reader.h"
#include "testing/files/png_fixture.h"
#include "testing/files/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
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

Outcome Render(const std::vector<std::string>& args, std::string* standardOutput = nullptr) {
    std::istringstream in;
    std::ostringstream out, err;
    const int code = RunRender(args, RenderStreams{in, out, err, false, std::nullopt});
    if (standardOutput) *standardOutput = out.str();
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

// The same list drawn in memory and streamed in bands of a few rows (or one) decodes to the same
// pixels and palette, at both depths, with a background, a palette file, on one thread and two,
// and to standard output.
TEST(RenderDrawBands, StreamedImageDecodesToTheImageDrawnInMemory) {
    TempDir dir;
    std::string palette(1024, '\0');
    for (std::size_t i = 0; i < 1024; ++i) palette[i] = static_cast<char>((i * 7) % 253);
    WriteText(dir.File("colours.pal"), palette);
    struct Options {
        const char* name;
        std::vector<std::string> args;
    };
    const std::vector<Options> variants = {
        {"8-bit", {"--background", "9"}},
        {"8-bit, palette", {"--palette", dir.File("colours.pal")}},
        {"16-bit", {"--depth", "16", "--background", "40000"}},
    };
    for (const List& list : Lists()) {
        WriteText(dir.File("list.csv"), list.csv);
        for (const Options& variant : variants) {
            SCOPED_TRACE(std::string(list.name) + ", " + variant.name);
            auto draw = [&](const std::vector<std::string>& more, const std::string& out) {
                std::vector<std::string> args = {"draw", "--size", std::to_string(Width),
                                                 std::to_string(Height), "--ellipses",
                                                 dir.File("list.csv"), "--out", out};
                args.insert(args.end(), variant.args.begin(), variant.args.end());
                args.insert(args.end(), more.begin(), more.end());
                std::string written;
                const Outcome r = Render(args, &written);
                EXPECT_EQ(r.code, 0) << r.err;
                return DecodePng(out == "-" ? std::vector<std::uint8_t>(written.begin(), written.end())
                                            : ReadFileBytes(out));
            };
            const DecodedPng whole = draw({}, dir.File("whole.png"));
            // 4K: bands of a few rows; 1800: two rows a band at 8 bits, one at 16.
            for (const std::vector<std::string>& streamed :
                 {std::vector<std::string>{"--memory", "4K", "--threads", "1"},
                  std::vector<std::string>{"--memory", "4k", "--threads", "2"},
                  std::vector<std::string>{"--memory", "1800"}}) {
                SCOPED_TRACE(streamed[1]);
                for (const std::string& out : {dir.File("streamed.png"), std::string("-")}) {
                    const DecodedPng png = draw(streamed, out);
                    EXPECT_EQ(png.width, whole.width);
                    EXPECT_EQ(png.height, whole.height);
                    EXPECT_EQ(png.bitDepth, whole.bitDepth);
                    EXPECT_EQ(png.pixels, whole.pixels);
                    ASSERT_EQ(png.palette.size(), whole.palette.size());
                    for (std::size_t i = 0; i < png.palette.size(); ++i) {
                        EXPECT_EQ(png.palette[i].red, whole.palette[i].red);
                        EXPECT_EQ(png.palette[i].green, whole.palette[i].green);
                        EXPECT_EQ(png.palette[i].blue, whole.palette[i].blue);
                    }
                }
            }
        }
    }
}

// A bad line, even the last of a long list, stops the run before any output is opened: in memory
// and streamed, an old file keeps its bytes and a new name stays free.
TEST(RenderDrawBands, ABadLastLineWritesNothing) {
    TempDir dir;
    std::string list = Header();
    for (int i = 0; i < 50000; ++i)
        list.append(std::to_string(i % Width)).append(",").append(std::to_string(i % Height))
            .append(",3,2,0.5,7,,,\n");
    list.append("1,1,0,2,0,5,,,\n");
    WriteText(dir.File("list.csv"), list);
    for (const char* memory : {"1G", "4K"}) {
        for (const bool exists : {true, false}) {
            SCOPED_TRACE(std::string(memory) + (exists ? ", over a file" : ", new"));
            const std::string out = dir.File("out.png");
            std::filesystem::remove(out);
            if (exists) WriteText(out, "as it was");
            const Outcome r = Render({"draw", "--size", std::to_string(Width),
                                      std::to_string(Height), "--memory", memory, "--ellipses",
                                      dir.File("list.csv"), "--out", out});
            EXPECT_EQ(r.code, 2);
            EXPECT_TRUE(r.err.starts_with("ovantra-render: " + dir.File("list.csv") +
                                          ":50002: ovantra::Draw: ellipse.a is 0"))
                << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
            EXPECT_EQ(std::filesystem::exists(out), exists);
            if (exists) {
                const std::vector<std::uint8_t> bytes = ReadFileBytes(out);
                EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "as it was");
            }
        }
    }
}

// The list is parsed on a thread ahead of the lines' checks: whichever bad line comes first in
// the file is the one reported, be it a line that does not parse or one that the library refuses,
// however far apart they are (batches of lines are handed over a few thousand at a time).
TEST(RenderDrawBands, TheFirstBadLineIsReportedWhicheverKind) {
    TempDir dir;
    const std::string unparsable = "1,1,x,2,0,5,,,\n", refused = "1,1,0,2,0,5,,,\n";
    struct Case {
        int first, second;
        const std::string *firstLine, *secondLine;
        std::string expected;
    };
    const Case cases[] = {
        {10, 30000, &refused, &unparsable, ":12: ovantra::Draw: ellipse.a is 0"},
        {10, 30000, &unparsable, &refused, ":12: column 'a'"},
        {20000, 20001, &refused, &unparsable, ":20002: ovantra::Draw: ellipse.a is 0"},
        {20000, 20001, &unparsable, &refused, ":20002: column 'a'"},
    };
    for (const Case& c : cases) {
        std::string list = Header();
        for (int i = 0; i < 40000; ++i) {
            if (i == c.first) list.append(*c.firstLine);
            else if (i == c.second) list.append(*c.secondLine);
            else list.append("5,5,3,2,0.5,7,,,\n");
        }
        WriteText(dir.File("list.csv"), list);
        const Outcome r = Render({"draw", "--size", "40", "30", "--ellipses", dir.File("list.csv"),
                                  "--out", dir.File("out.png")});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.starts_with("ovantra-render: " + dir.File("list.csv") + c.expected))
            << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.png")));
    }
}

TEST(RenderDrawBands, BudgetRefusals) {
    TempDir dir;
    WriteText(dir.File("list.csv"), "cx,cy,a,b,angle,fill\n1,1,2,2,0,5\n");
    {
        const std::vector<std::uint8_t> onto = MakePng({.width = 30, .height = 20});
        std::ofstream(dir.File("in.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(onto.data()), std::streamsize(onto.size()));
    }
    struct Case {
        std::vector<std::string> args;
        std::string message; // after "ovantra-render: ", up to the line's end or a help hint
    };
    const std::string in = dir.File("in.png");
    const std::vector<Case> cases = {
        {{"--size", "100", "100", "--memory", "4K", "--out", dir.File("out.bmp")},
         "--out: '" + dir.File("out.bmp") +
             "': a 100 x 100 image is over the --memory budget (or beyond 32768 a side or "
             "268435456 pixels) and is written in bands, as PNG only; name a .png file"},
        {{"--size", "1000", "2000", "--memory", "5K", "--out", dir.File("out.png")},
         "--memory: 5120 bytes are too few to draw a 1000 x 2000 image in bands: give at least "
         "6000 (half the budget holds 3 bands in flight, each of at least 1000 bytes)"},
        {{"--onto", in, "--memory", "599", "--out", dir.File("out.png")},
         "'" + in + "': 30 x 20 pixels take 600 bytes, over the --memory budget of 599; --onto "
         "draws in memory only: raise --memory"},
        // At most 2^20 bands: 2^30 rows make bands of at least 1024 rows.
        {{"--size", "1", "1073741824", "--memory", "6143", "--out", dir.File("out.png")},
         "--memory: 6143 bytes are too few to draw a 1 x 1073741824 image in bands: give at "
         "least 6144"},
        {{"--size", "4", "4", "--memory", "0", "--out", dir.File("out.png")},
         "--memory: '0' is out of range (1 byte ... 4194304G)"},
        {{"--size", "4", "4", "--memory", "4194305G", "--out", dir.File("out.png")},
         "--memory: '4194305G' is out of range (1 byte ... 4194304G)"},
        {{"--size", "4", "4", "--memory", "2T", "--out", dir.File("out.png")},
         "--memory: '2T' is not a number of bytes (such as 512M or 2G)"},
        {{"--size", "4", "4", "--memory", "-1", "--out", dir.File("out.png")},
         "--memory: '-1' is not a number of bytes (such as 512M or 2G)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"draw", "--ellipses", dir.File("list.csv")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = Render(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.starts_with("ovantra-render: " + c.message)) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.png")));
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.bmp")));
    }
}

// A write that fails in the middle of a streamed image (a full device) stops the run, exit 1, with
// the device named; the drawing side stops too rather than waiting for a writer that has gone.
TEST(RenderDrawBands, AWriteErrorStopsAStreamedRun) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    WriteText(dir.File("list.csv"), Lists().front().csv);
    const Outcome r = Render({"draw", "--size", "3000", "3000", "--memory", "1M", "--ellipses",
                              dir.File("list.csv"), "--out", "/dev/full"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.starts_with("ovantra-render: cannot write '/dev/full': write failed: "))
        << r.err;
}

} // namespace
