// ovantra-render draw at 16 bits per pixel and the or column: the 16-bit image against two
// 8-bit drawings of the same list, labels beyond 255, --onto at 16 bits, and what is refused.
#include "commands/demo_commands.h"
#include "image_io/image_reader.h"

#include "testing/files/bmp_reader.h"
#include "testing/files/png_fixture.h"
#include "testing/files/temp_dir.h"

#include <ovantra/ovantra.h>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

// "'PATH': reason", built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on a sum of
// strings.
std::string Quoted(const std::string& path, const std::string& reason) {
    std::string text = "'";
    text.append(path).append("': ").append(reason);
    return text;
}

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome Render(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = RunRender(args, RenderStreams{in, out, err, false, std::nullopt});
    return {code, out.str(), err.str()};
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The image as the project's reader gives it back; a test failure for anything but 16 bits.
Grey16Image Read16(const std::string& path) {
    AnyImage image = ReadImageFile(path);
    if (auto* grey = std::get_if<Grey16Image>(&image)) return std::move(*grey);
    ADD_FAILURE() << path << " is no 16-bit image";
    return {};
}

PalettedImage Read8(const std::string& path) {
    AnyImage image = ReadImageFile(path);
    if (auto* paletted = std::get_if<PalettedImage>(&image)) return std::move(*paletted);
    ADD_FAILURE() << path << " is no 8-bit image";
    return {};
}

struct Line {
    double cx, cy, a, b, angle;
    int fill, outline, xorOutline, orFill; // -1: empty cell
};

// The lines with each value v written as map(v).
template <class Map> std::string Csv(const std::vector<Line>& lines, Map map) {
    std::ostringstream s;
    s.precision(17);
    s << "cx,cy,a,b,angle,or,fill,xor,outline\n";
    for (const Line& l : lines) {
        s << l.cx << ',' << l.cy << ',' << l.a << ',' << l.b << ',' << l.angle;
        for (const int v : {l.orFill, l.fill, l.xorOutline, l.outline}) {
            s << ',';
            if (v >= 0) s << map(v);
        }
        s << '\n';
    }
    return s.str();
}

std::string Csv(const std::vector<Line>& lines) {
    return Csv(lines, [](int v) { return v; });
}

// Seeded ellipses over and around the image, every mix of the four values, with values that
// use both bytes.
std::vector<Line> RandomLines(int n, std::int32_t w, std::int32_t h) {
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> x(-30, w + 30), y(-30, h + 30), axis(0.5, 40),
        angle(-7, 7), coin(0, 1);
    std::uniform_int_distribution<int> value(0, 65535);
    std::vector<Line> lines;
    for (int i = 0; i < n; ++i) {
        Line l{x(random), y(random), axis(random), axis(random), angle(random), -1, -1, -1, -1};
        do {
            l.fill = coin(random) < 0.5 ? value(random) : -1;
            l.outline = coin(random) < 0.5 ? value(random) : -1;
            l.xorOutline = coin(random) < 0.3 ? value(random) : -1;
            l.orFill = coin(random) < 0.3 ? value(random) : -1;
        } while (l.fill < 0 && l.outline < 0 && l.xorOutline < 0 && l.orFill < 0);
        lines.push_back(l);
    }
    return lines;
}

// Setting, OR-ing and XOR-ing a value act on each byte alone, so the 16-bit drawing's low and
// high bytes are the 8-bit drawings of the list's low and high bytes: same pixels, same order.
TEST(RenderDrawDepth, SixteenBitsAreTwoEightBitDrawings) {
    TempDir dir;
    const auto lines = RandomLines(400, 83, 57);
    const int background = 0xA55A;
    WriteText(dir.File("wide.csv"), Csv(lines));
    WriteText(dir.File("low.csv"), Csv(lines, [](int v) { return v & 0xFF; }));
    WriteText(dir.File("high.csv"), Csv(lines, [](int v) { return v >> 8; }));
    auto draw = [&](const std::string& list, int depth, int fill, const std::string& out) {
        const Outcome r = Render({"draw", "--size", "83", "57", "--depth", std::to_string(depth),
                                  "--background", std::to_string(fill), "--ellipses",
                                  dir.File(list), "--out", dir.File(out)});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
    };
    draw("wide.csv", 16, background, "wide.png");
    draw("low.csv", 8, background & 0xFF, "low.png");
    draw("high.csv", 8, background >> 8, "high.png");

    const Grey16Image wide = Read16(dir.File("wide.png"));
    const PalettedImage low = Read8(dir.File("low.png"));
    const PalettedImage high = Read8(dir.File("high.png"));
    ASSERT_EQ(wide.pixels.size(), std::size_t{83 * 57});
    ASSERT_EQ(low.pixels.size(), wide.pixels.size());
    ASSERT_EQ(high.pixels.size(), wide.pixels.size());
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < wide.pixels.size(); ++i) {
        EXPECT_EQ(wide.pixels[i], high.pixels[i] << 8 | low.pixels[i]) << i;
        drawn += wide.pixels[i] != background;
    }
    EXPECT_GT(drawn, wide.pixels.size() / 2); // the lines reach most of the image
}

// 3000 small ellipses in a grid, labelled 1 ... 3000, come back as 3000 labels, each within
// its own cell of the grid.
TEST(RenderDrawDepth, ThreeThousandLabels) {
    TempDir dir;
    constexpr int Columns = 60, Rows = 50, Cell = 9;
    std::string list = "cx,cy,a,b,angle,fill\n";
    for (int label = 1; label <= Columns * Rows; ++label) {
        const int x = (label - 1) % Columns, y = (label - 1) / Columns;
        list += std::to_string(x * Cell + 4) + ',' + std::to_string(y * Cell + 4) + ",3.5,2,0.4," +
                std::to_string(label) + '\n';
    }
    WriteText(dir.File("labels.csv"), list);
    const Outcome r =
        Render({"draw", "--size", std::to_string(Columns * Cell), std::to_string(Rows * Cell),
                "--depth", "16", "--ellipses", dir.File("labels.csv"), "--out", dir.File("l.png")});
    ASSERT_EQ(r.code, 0) << r.err;

    const Grey16Image image = Read16(dir.File("l.png"));
    ASSERT_EQ(image.width, Columns * Cell);
    std::set<int> labels;
    for (std::int32_t y = 0; y < image.height; ++y)
        for (std::int32_t x = 0; x < image.width; ++x) {
            const int label = image.pixels[std::size_t(y) * image.width + x];
            if (label == 0) continue;
            labels.insert(label);
            EXPECT_EQ(label, (y / Cell) * Columns + x / Cell + 1) << x << ", " << y;
        }
    EXPECT_EQ(labels.size(), 3000u);
    EXPECT_EQ(*labels.rbegin(), 3000);
}

// A 16-bit PNG drawn onto comes back with every value kept: drawing a list and then another
// onto the result is drawing both in one run.
TEST(RenderDrawDepth, OntoASixteenBitImage) {
    TempDir dir;
    const auto lines = RandomLines(120, 40, 30);
    const std::vector<Line> first(lines.begin(), lines.begin() + 60);
    const std::vector<Line> second(lines.begin() + 60, lines.end());
    WriteText(dir.File("all.csv"), Csv(lines));
    WriteText(dir.File("first.csv"), Csv(first));
    WriteText(dir.File("second.csv"), Csv(second));
    const std::vector<std::string> sized = {"draw", "--depth", "16", "--size", "40", "30",
                                            "--background", "65535", "--ellipses"};
    auto with = [](std::vector<std::string> args, const std::vector<std::string>& more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    ASSERT_EQ(Render(with(sized, {dir.File("all.csv"), "--out", dir.File("all.png")})).code, 0);
    ASSERT_EQ(Render(with(sized, {dir.File("first.csv"), "--out", dir.File("first.png")})).code,
              0);
    const Outcome r = Render({"draw", "--depth", "16", "--onto", dir.File("first.png"),
                              "--ellipses", dir.File("second.csv"), "--out", "-"});
    ASSERT_EQ(r.code, 0) << r.err;
    WriteText(dir.File("both.png"), r.out);
    const Grey16Image all = Read16(dir.File("all.png"));
    const Grey16Image both = Read16(dir.File("both.png"));
    EXPECT_EQ(both.width, 40);
    EXPECT_EQ(both.height, 30);
    EXPECT_EQ(both.pixels, all.pixels);

    // A list that draws nothing inside gives the starting values back as they were.
    WriteText(dir.File("outside.csv"), "cx,cy,a,b,angle,fill\n-100,-100,3,2,0,7\n");
    ASSERT_EQ(Render({"draw", "--depth", "16", "--onto", dir.File("all.png"), "--ellipses",
                      dir.File("outside.csv"), "--out", dir.File("again.png")})
                  .code,
              0);
    EXPECT_EQ(Read16(dir.File("again.png")).pixels, all.pixels);
}

// or sets its bits in every pixel of the filled ellipse and clears none, after the fill and
// the outline; the pixels outside keep the background. The filled pixels are the library's
// own Fill.
TEST(RenderDrawDepth, OrSetsBitsWithoutClearingOthers) {
    TempDir dir;
    const ovantra::Ellipse e{20, 12, 15, 7, 0.6};
    std::vector<std::uint8_t> inside(40 * 25, 0);
    ovantra::Fill(ovantra::ImageRef{inside.data(), 40, 25, 40}, e, 1);
    struct Case {
        int depth, background, fill, orBits, expectedInside;
    };
    const std::vector<Case> cases = {
        {16, 0x8001, -1, 0x0300, 0x8301},
        {16, 0x8001, 0x1234, 0x4001, 0x5235},
        {16, 0xFFFF, -1, 0x0001, 0xFFFF},
        {8, 0x81, -1, 0x30, 0xB1},
        {8, 0x81, 0x12, 0x41, 0x53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " bits, or " + std::to_string(c.orBits));
        WriteText(dir.File("or.csv"), Csv({{20, 12, 15, 7, 0.6, c.fill, -1, -1, c.orBits}}));
        const Outcome r = Render({"draw", "--size", "40", "25", "--depth", std::to_string(c.depth),
                                  "--background", std::to_string(c.background), "--ellipses",
                                  dir.File("or.csv"), "--out", dir.File("or.png")});
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<int> values;
        if (c.depth == 16) {
            for (const std::uint16_t v : Read16(dir.File("or.png")).pixels) values.push_back(v);
        } else {
            for (const std::uint8_t v : Read8(dir.File("or.png")).pixels) values.push_back(v);
        }
        ASSERT_EQ(values.size(), inside.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(values[i], inside[i] ? c.expectedInside : c.background) << i;
    }
}

// Values beyond the depth, options the depth does not take, and a starting image of the other
// depth are refused with one line naming the place, and nothing is written.
TEST(RenderDrawDepth, Refusals) {
    TempDir dir;
    const std::string list = dir.File("list.csv");
    {
        const auto png = MakePng({.colourType = PNG_COLOR_TYPE_GRAY, .bitDepth = 16});
        std::ofstream(dir.File("grey16.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        const auto png8 = MakePng({});
        std::ofstream(dir.File("indexed.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png8.data()), std::streamsize(png8.size()));
    }
    struct Case {
        std::string list;
        std::vector<std::string> options; // after the list and --out
        std::string message;              // after "ovantra-render: "
    };
    const std::string good = "cx,cy,a,b,angle,fill\n1,1,2,2,0,5\n";
    const std::vector<Case> cases = {
        {"cx,cy,a,b,angle,or\n1,1,2,2,0,255\n1,1,2,2,0,256\n",
         {"--size", "8", "8"},
         list + ":3: column 'or': not a palette index (0 ... 255)"},
        {"cx,cy,a,b,angle,fill\n1,1,2,2,0,300\n",
         {"--size", "8", "8", "--depth", "8"},
         list + ":2: column 'fill': not a palette index (0 ... 255)"},
        {"cx,cy,a,b,angle,xor,or\n1,1,2,2,0,65535,65535\n1,1,2,2,0,,65536\n",
         {"--size", "8", "8", "--depth", "16"},
         list + ":3: column 'or': not a value (0 ... 65535)"},
        {good,
         {"--onto", dir.File("grey16.png")},
         Quoted(dir.File("grey16.png"), "a 16-bit greyscale image; draw onto it with --depth 16")},
        {good,
         {"--onto", dir.File("indexed.png"), "--depth", "16"},
         Quoted(dir.File("indexed.png"),
                "an 8-bit image; --depth 16 draws only onto 16-bit greyscale PNG")},
        {good,
         {"--size", "8", "8", "--depth", "12"},
         "--depth: '12': give 8 or 16 (see ovantra-render --help)"},
        {good,
         {"--size", "8", "8", "--depth", "16", "--palette", "p.pal"},
         "--palette: only with --depth 8; a 16-bit greyscale image has no palette (see "
         "ovantra-render --help)"},
        {good,
         {"--size", "8", "8", "--background", "256"},
         "--background: '256' is out of range (0 ... 255) (see ovantra-render --help)"},
        {good,
         {"--depth", "16", "--size", "8", "8", "--background", "65536"},
         "--background: '65536' is out of range (0 ... 65535) (see ovantra-render --help)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WriteText(list, c.list);
        WriteText(dir.File("out.png"), "as it was");
        std::vector<std::string> args = {"draw", "--ellipses", list, "--out", dir.File("out.png")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome r = Render(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "ovantra-render: " + c.message + "\n");
        EXPECT_EQ(ReadFileBytes(dir.File("out.png")),
                  (std::vector<std::uint8_t>{'a', 's', ' ', 'i', 't', ' ', 'w', 'a', 's'}));
    }

    // BMP holds no 16-bit greyscale: refused by name, before anything is read.
    const Outcome bmp = Render({"draw", "--size", "8", "8", "--depth", "16", "--ellipses", list,
                                "--out", dir.File("out.bmp")});
    EXPECT_EQ(bmp.code, 2);
    EXPECT_EQ(bmp.err, "ovantra-render: --out: '" + dir.File("out.bmp") +
                           "': --depth 16 writes PNG only; BMP has no 16-bit greyscale (see "
                           "ovantra-render --help)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.bmp")));
}

} // namespace
