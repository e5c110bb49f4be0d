// draw --rule: the centre rule end to end against the library's own calls on the same numbers,
// properties that need no drawing code to state (XOR twice, a quarter turn), the trace left as
// it was, and what each rule refuses.
#include "cli/cli.h"
#include "image_io/image_reader.h"

#include "testing/files/temp_dir.h"

#include <ovantra/ovantra.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome Draw(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const Command commands[] = {DrawCommand};
    const int code =
        RunCommandLine(args, RenderStreams{in, out, err, false, std::nullopt}, commands);
    return {code, out.str(), err.str()};
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pixels of an image file of either depth, widened.
std::vector<std::uint16_t> Pixels(const std::string& path) {
    const AnyImage image = ReadImageFile(path);
    if (const auto* grey = std::get_if<Grey16Image>(&image)) return grey->pixels;
    const auto& paletted = std::get<PalettedImage>(image);
    return {paletted.pixels.begin(), paletted.pixels.end()};
}

struct Line {
    double cx, cy, a, b, angle;
    int fill, outline, xorOutline, orFill; // -1: an empty cell
    double width;                          // < 0: an empty cell
};

// The lines as a list; without widths, a list without the width column, as the trace takes.
std::string Csv(const std::vector<Line>& lines, bool widths = true) {
    std::ostringstream s;
    s.precision(17); // every double reads back as itself
    s << (widths ? "width," : "") << "cx,cy,a,b,angle,fill,outline,xor,or\n";
    for (const Line& l : lines) {
        if (widths) {
            if (l.width >= 0) s << l.width;
            s << ',';
        }
        s << l.cx << ',' << l.cy << ',' << l.a << ',' << l.b << ',' << l.angle;
        for (const int v : {l.fill, l.outline, l.xorOutline, l.orFill}) {
            s << ',';
            if (v >= 0) s << v;
        }
        s << '\n';
    }
    return s.str();
}

// The list's meaning under the centre rule, written out as separate public calls on each
// line's numbers as they are: the fill, the outline (the fill's boundary, or a ring when the
// line has a width), the bits of or, the XOR outline or ring.
template <class T>
std::vector<std::uint16_t> PlainCentres(std::int32_t w, std::int32_t h, T background,
                                        const std::vector<Line>& lines) {
    std::vector<T> pixels(std::size_t(w) * h, background);
    const ovantra::BasicImageRef<T> image{pixels.data(), w, h, w};
    for (const Line& l : lines) {
        const ovantra::SubpixelEllipse e{l.cx, l.cy, l.a, l.b, l.angle};
        const bool ring = l.width > 0;
        if (l.fill >= 0) ovantra::Fill(image, e, static_cast<T>(l.fill));
        if (l.outline >= 0) {
            if (ring)
                ovantra::Ring(image, e, l.width, static_cast<T>(l.outline));
            else
                ovantra::Outline(image, e, static_cast<T>(l.outline));
        }
        if (l.orFill >= 0) ovantra::Fill(image, e, static_cast<T>(l.orFill), ovantra::Op::Or);
        if (l.xorOutline >= 0) {
            if (ring)
                ovantra::Ring(image, e, l.width, static_cast<T>(l.xorOutline), ovantra::Op::Xor);
            else
                ovantra::OutlineXor(image, e, static_cast<T>(l.xorOutline));
        }
    }
    return {pixels.begin(), pixels.end()};
}

// Seeded lines over and across the edges of a w x h image: centres anywhere between pixels,
// semi-axes of 0, below a pixel and up to tens of pixels, rings of any width beside the
// boundary (an empty cell and 0 among them), every mix of the four values up to maxValue.
std::vector<Line> RandomLines(int n, std::int32_t w, std::int32_t h, int maxValue) {
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> x(-25, w + 25), y(-25, h + 25), axis(0, 40),
        small(0, 1.5), angle(-7, 7), ringWidth(0.05, 8), coin(0, 1);
    std::uniform_int_distribution<int> value(0, maxValue);
    std::vector<Line> lines;
    for (int i = 0; i < n; ++i) {
        Line l{x(random), y(random), axis(random), axis(random), angle(random), -1, -1, -1, -1, -1};
        if (coin(random) < 0.15) l.a = 0;
        if (coin(random) < 0.15) l.b = small(random);
        if (coin(random) < 0.2) l.cx = std::round(l.cx) + 0.5; // between two pixel centres
        const double kind = coin(random);
        l.width = kind < 0.25 ? -1 : kind < 0.4 ? 0 : ringWidth(random);
        do {
            l.fill = coin(random) < 0.4 ? value(random) : -1;
            l.outline = coin(random) < 0.5 ? value(random) : -1;
            l.xorOutline = coin(random) < 0.4 ? value(random) : -1;
            l.orFill = coin(random) < 0.2 ? value(random) : -1;
        } while (l.fill < 0 && l.outline < 0 && l.xorOutline < 0 && l.orFill < 0);
        lines.push_back(l);
    }
    return lines;
}

TEST(DrawRule, CentresMatchTheLibrarysCallsAtBothDepths) {
    TempDir dir;
    constexpr std::int32_t W = 91, H = 67;
    for (const int depth : {8, 16}) {
        SCOPED_TRACE(depth);
        const int maxValue = depth == 8 ? 255 : 65535;
        const int background = depth == 8 ? 7 : 0x5AA5;
        const auto lines = RandomLines(400, W, H, maxValue);
        WriteText(dir.File("list.csv"), Csv(lines));
        const Outcome r =
            Draw({"draw", "--rule", "centres", "--depth", std::to_string(depth), "--size",
                  std::to_string(W), std::to_string(H), "--background", std::to_string(background),
                  "--ellipses", dir.File("list.csv"), "--out", dir.File("out.png")});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const auto expected =
            depth == 8 ? PlainCentres<std::uint8_t>(W, H, std::uint8_t(background), lines)
                       : PlainCentres<std::uint16_t>(W, H, std::uint16_t(background), lines);
        const auto drawn = Pixels(dir.File("out.png"));
        EXPECT_EQ(drawn, expected);
        std::size_t changed = 0;
        for (const std::uint16_t p : drawn) changed += p != background;
        EXPECT_GT(changed, drawn.size() / 2); // the lines reach most of the image
    }
}

// More lines than one batch: the list is drawn a batch at a time, and a line that XORs across
// a batch's end meets what the lines before it drew.
TEST(DrawRule, LongListsAcrossBatches) {
    TempDir dir;
    constexpr std::int32_t W = 40, H = 30;
    const auto lines = RandomLines(9000, W, H, 255);
    WriteText(dir.File("list.csv"), Csv(lines));
    const Outcome r = Draw({"draw", "--rule", "centres", "--size", "40", "30", "--ellipses",
                            dir.File("list.csv"), "--out", dir.File("out.png")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Pixels(dir.File("out.png")), PlainCentres<std::uint8_t>(W, H, 0, lines));
}

// XOR outlines and XOR rings, drawn twice, leave every pixel as it was, wherever the centres
// fall and however thin or wide the ellipses and rings are.
TEST(DrawRule, XorTwiceRestores) {
    TempDir dir;
    auto lines = RandomLines(300, 50, 40, 255);
    for (Line& l : lines) {
        l.fill = l.outline = l.orFill = -1;
        if (l.xorOutline < 0) l.xorOutline = 0xA7;
    }
    auto twice = lines;
    twice.insert(twice.end(), lines.begin(), lines.end());
    WriteText(dir.File("once.csv"), Csv(lines));
    WriteText(dir.File("twice.csv"), Csv(twice));
    const auto draw = [&](const std::string& list) {
        const Outcome r = Draw({"draw", "--rule", "centres", "--size", "50", "40", "--background",
                                "90", "--ellipses", dir.File(list), "--out", dir.File("out.png")});
        EXPECT_EQ(r.code, 0) << r.err;
        return Pixels(dir.File("out.png"));
    };
    const std::vector<std::uint16_t> background(50 * 40, 90);
    EXPECT_NE(draw("once.csv"), background);
    EXPECT_EQ(draw("twice.csv"), background);
}

// The rule's promises that hold whatever the drawing code: a semi-axis of 0, or an ellipse too
// small to hold a pixel centre, draws nothing; a quarter turn in degrees is the ellipse with its
// axes swapped, exactly; the centre is taken as given, not rounded.
TEST(DrawRule, CentresNeedNoRounding) {
    TempDir dir;
    const auto draw = [&](const std::string& list, const std::vector<std::string>& more = {}) {
        WriteText(dir.File("list.csv"), list);
        std::vector<std::string> args = {"draw",       "--rule",
                                         "centres",    "--size",
                                         "24",         "20",
                                         "--ellipses", dir.File("list.csv"),
                                         "--out",      dir.File("out.png")};
        args.insert(args.end(), more.begin(), more.end());
        const Outcome r = Draw(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return Pixels(dir.File("out.png"));
    };
    const std::vector<std::uint16_t> blank(24 * 20, 0);
    EXPECT_EQ(draw("cx,cy,a,b,angle,fill,outline,xor\n10,10,0,5,0,1,2,3\n10,10,7,0,1,1,2,3\n"
                   "10.5,10.5,0.4,0.4,0,1,2,3\n"),
              blank);

    const std::string header = "cx,cy,a,b,angle,fill,xor,width\n";
    for (const std::string ring : {"", "1.5"}) {
        SCOPED_TRACE(ring);
        EXPECT_EQ(draw(header + "11.3,9.75,7.5,3.25,90,5,200," + ring + "\n", {"--degrees"}),
                  draw(header + "11.3,9.75,3.25,7.5,0,5,200," + ring + "\n"));
        EXPECT_EQ(draw(header + "11.3,9.75,7.5,3.25,-270,5,200," + ring + "\n", {"--degrees"}),
                  draw(header + "11.3,9.75,3.25,7.5,0,5,200," + ring + "\n"));
    }

    // A circle of radius 2 about (10.5, 10): centres at 8.5 ... 12.5 in row 10, 9.5 and 11.5 in
    // rows 8 and 12. Rounded to a pixel, it would be symmetric about column 10 or 11.
    const auto disc = draw("cx,cy,a,b,angle,fill\n10.5,10,2,2,0,1\n");
    for (std::int32_t y = 0; y < 20; ++y)
        for (std::int32_t x = 0; x < 24; ++x) {
            const double dx = x - 10.5, dy = y - 10;
            EXPECT_EQ(disc[std::size_t(y) * 24 + x], dx * dx + dy * dy <= 4 ? 1 : 0)
                << x << ", " << y;
        }
}

// Without --rule, and with --rule trace, a list is drawn as it always was: the same file.
TEST(DrawRule, TraceIsTheDefault) {
    TempDir dir;
    auto lines = RandomLines(300, 60, 45, 255);
    for (Line& l : lines) {
        l.a = std::max(l.a, 0.5);
        l.b = std::max(l.b, 0.5);
    }
    WriteText(dir.File("list.csv"), Csv(lines, false));
    const std::vector<std::string> args = {
        "draw", "--size", "60", "45", "--ellipses", dir.File("list.csv"), "--out"};
    auto plain = args, traced = args, centres = args;
    plain.push_back(dir.File("plain.png"));
    traced.insert(traced.end(), {dir.File("trace.png"), "--rule", "trace"});
    centres.insert(centres.end(), {dir.File("centres.png"), "--rule", "centres"});
    ASSERT_EQ(Draw(plain).code, 0);
    ASSERT_EQ(Draw(traced).code, 0);
    ASSERT_EQ(Draw(centres).code, 0);
    EXPECT_EQ(ReadText(dir.File("plain.png")), ReadText(dir.File("trace.png")));
    EXPECT_NE(ReadText(dir.File("plain.png")), ReadText(dir.File("centres.png")));
}

// Every refusal is exit 2 with one line naming the place, and the output left as it was.
TEST(DrawRule, Refusals) {
    TempDir dir;
    const std::string list = dir.File("list.csv");
    struct Case {
        std::string rule; // "": no --rule
        std::string text;
        std::string message; // after "ovantra-render: "
    };
    const std::string good = "1,1,2,2,0,5,,\n";
    const std::string rings = "cx,cy,a,b,angle,fill,outline,width\n";
    const std::vector<Case> cases = {
        {"", rings + good,
         list + ":1: column 'width': rings are drawn by the centre rule alone "
                "(draw --rule centres)"},
        {"trace", rings, list + ":1: column 'width': rings are drawn by the centre rule alone"},
        {"centres", rings + good + "1,1,2,2,0,,5,-2\n",
         list + ":3: column 'width': negative; give 0 (the fill's boundary) or a ring's width "
                "above 0"},
        {"centres", rings + "1,1,2,2,0,,5,inf\n", list + ":2: column 'width': not a finite number"},
        {"centres", rings + good + "1,1,-1,2,0,5,,\n", list + ":3: ovantra::Draw: ellipse.a is -1"},
        {"centres", rings + "1,1,2,2097152,0,5,,\n", list + ":2: ovantra::Draw: ellipse.b is "},
        {"centres", rings + "3e9,1,2,2,0,5,,\n", list + ":2: ovantra::Draw: ellipse.cx"},
        // The ring's outer ellipse goes beyond the largest semi-axis, the ellipse does not.
        {"centres", rings + "1,1,1048576,2,0,,5,2\n", list + ":2: ovantra::Ring: "},
        {"centres", rings + "1,1,1048576,2,0,5,,2\n", list + ":2: ovantra::Ring: "},
        {"trace", rings.substr(0, rings.rfind(',')) + "\n1,1,0.25,2,0,5,\n",
         list + ":2: ovantra::Draw: ellipse.a is 0.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WriteText(list, c.text);
        WriteText(dir.File("out.png"), "as it was");
        std::vector<std::string> args = {"draw",       "--size", "8",     "8",
                                         "--ellipses", list,     "--out", dir.File("out.png")};
        if (!c.rule.empty()) args.insert(args.end(), {"--rule", c.rule});
        const Outcome r = Draw(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("ovantra-render: " + c.message)) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(ReadText(dir.File("out.png")), "as it was");
    }

    // A semi-axis of 0 is no refusal under the centres.
    WriteText(list, rings + "1,1,0,0,0,5,,\n1,1,2,0,0,5,,2\n");
    EXPECT_EQ(Draw({"draw", "--rule", "centres", "--size", "8", "8", "--ellipses", list, "--out",
                    dir.File("out.png")})
                  .code,
              0);

    for (const std::vector<std::string>& rule : {std::vector<std::string>{"--rule", "centers"},
                                                 {"--rule", "Trace"},
                                                 {"--rule"},
                                                 {"--rule", "trace", "--rule", "trace"}}) {
        std::vector<std::string> args = {"draw",       "--size", "8",     "8",
                                         "--ellipses", list,     "--out", dir.File("out.png")};
        args.insert(args.end(), rule.begin(), rule.end());
        const Outcome r = Draw(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.starts_with("ovantra-render: --rule")) << r.err;
    }
}

} // namespace
