// ovantra-render draw, end to end, against a plain loop over the library's calls.
#include "commands/demo_commands.h"
#include "list/list_drawing.h"

#include "testing/files/bmp_reader.h"
#include "testing/files/failing_input.h"
#include "testing/files/png_fixture.h"
#include "testing/files/temp_dir.h"

#include <ovantra/ovantra.h>

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the draw command in-process through RunRender, with string streams standing for its input
// and output, then checks the exit code, the captured text and the files in a temporary directory.
// Line values feed two paths: Csv turns them into the list the command reads, and PlainDrawing
// turns them into the pixels expected. The two have to agree on empty cells and drawing order, so
// a change to one may need the other. Refused runs must end with code 2 and a one-line message.
// One test changes the floating-point rounding mode, which the thread shares, and has to restore
// it.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Takes the caller's stream, so that a test can hand in one that fails part way. The text is
// copied out of the string streams only after RunRender has returned.
Outcome Render(const std::vector<std::string>& args, std::istream& in) {
    std::ostringstream out, err;
    const int code = RunRender(args, RenderStreams{in, out, err, false, std::nullopt});
    return {code, out.str(), err.str()};
}

// Wraps the text in a stream for the overload above. With the default empty text, a command that
// reads standard input meets its end at once.
Outcome Render(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    return Render(args, in);
}

// Binary mode keeps line ends and NUL bytes as given, which the palette files need. The temporary
// stream closes at the end of the statement, so the bytes are in the file before a following
// Render opens it. Old content is replaced.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One row of a list. Colour 0 is a real value, so an absent colour has to be negative, and the
// readers of these fields test for >= 0 rather than for non-zero.
struct Line {
    double cx, cy, a, b, angle;
    int fill, outline, xorOutline; // -1: empty cell
};

// Writes the columns in another order than the struct's, so the command has to go by the header's
// names. The line {10, 8, 9, 4, 90, 200, 100, -1} becomes "100,10,8,9,4,90,,200": outline first,
// an empty xor cell, fill last.
std::string Csv(const std::vector<Line>& lines) {
    std::ostringstream s;
    // 17 significant digits bring a double back exactly when it is parsed. With the default 6, the
    // command would draw slightly different ellipses from those given to PlainDrawing.
    s.precision(17);
    s << "outline,cx,cy,a,b,angle,xor,fill\n";
    // Writes nothing for -1. The commas come from the loop below, so an empty cell still holds its
    // column's place.
    auto cell = [&](int v) {
        if (v >= 0) s << v;
    };
    for (const Line& l : lines) {
        cell(l.outline);
        s << ',' << l.cx << ',' << l.cy << ',' << l.a << ',' << l.b << ',' << l.angle << ',';
        cell(l.xorOutline);
        s << ',';
        cell(l.fill);
        s << '\n';
    }
    return s.str();
}

// The list's meaning, written out plainly: centre rounded by the FPU's own round-to-nearest,
// then Fill, Outline and OutlineXor as separate calls.
std::vector<std::uint8_t> PlainDrawing(std::int32_t w, std::int32_t h, std::uint8_t background,
                                       const std::vector<Line>& lines) {
    // Widened before the multiplication, so the product is not computed in 32 bits.
    std::vector<std::uint8_t> pixels(std::size_t(w) * h, background);
    // A view of the vector's own memory, with rows w bytes apart and no padding. The vector must
    // not be resized while the view is in use.
    const ovantra::ImageRef image{pixels.data(), w, h, w};
    for (const Line& l : lines) {
        // nearbyint follows the current rounding mode: 2.5 gives 2 here but would give 3 under
        // FE_UPWARD. This check tells a mode left behind by other code from a real difference in
        // the drawing.
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        const ovantra::Ellipse e{static_cast<std::int32_t>(std::nearbyint(l.cx)),
                                 static_cast<std::int32_t>(std::nearbyint(l.cy)), l.a, l.b,
                                 l.angle};
        // The order of the three calls is part of the expected result. A pixel reached by fill
        // 200, outline 100 and xor 9 goes to 200, then to 100, then to 100 ^ 9 = 109; with the XOR
        // before the outline it would end at 100.
        if (l.fill >= 0) ovantra::Fill(image, e, static_cast<std::uint8_t>(l.fill));
        if (l.outline >= 0) ovantra::Outline(image, e, static_cast<std::uint8_t>(l.outline));
        if (l.xorOutline >= 0)
            ovantra::OutlineXor(image, e, static_cast<std::uint8_t>(l.xorOutline));
    }
    return pixels;
}

// Seeded ellipses over and around a small image: inside, across every edge and corner,
// wholly outside, a and b in either order, centres on half pixels, every mix of colours.
std::vector<Line> RandomLines(int n, std::int32_t w, std::int32_t h) {
    // The fixed seed makes a failure repeatable. The distributions may differ between standard
    // libraries, so the expected pixels are computed from the same lines and not stored.
    std::mt19937 random(20261216);
    // Centres lie up to 40 pixels outside and axes reach 60, so an ellipse centred off the image
    // can still reach into it. For a width of 97, x runs from -40 to 137.
    std::uniform_real_distribution<double> x(-40, w + 40), y(-40, h + 40), axis(0.5, 60),
        angle(-7, 7), coin(0, 1);
    std::uniform_int_distribution<int> colour(0, 255);
    std::vector<Line> lines;
    for (int i = 0; i < n; ++i) {
        // Braced initialisers are evaluated left to right, so the five random draws are taken in a
        // fixed order. As function arguments they would have no such order.
        Line l{x(random), y(random), axis(random), axis(random), angle(random), -1, -1, -1};
        // A random double hardly ever falls on a half, so about three in ten are moved there. 12.7
        // becomes 12.5 and rounds to 12; 13.2 becomes 13.5 and rounds to 14.
        if (coin(random) < 0.3) l.cx = std::floor(l.cx) + 0.5; // ties go to even
        if (coin(random) < 0.3) l.cy = std::floor(l.cy) + 0.5;
        // Draws the colours again until at least one is present. All three come out empty in about
        // 0.4 * 0.4 * 0.7 = 11% of tries, and such a line would test no drawing.
        do {
            l.fill = coin(random) < 0.6 ? colour(random) : -1;
            l.outline = coin(random) < 0.6 ? colour(random) : -1;
            l.xorOutline = coin(random) < 0.3 ? colour(random) : -1;
        } while (l.fill < 0 && l.outline < 0 && l.xorOutline < 0);
        lines.push_back(l);
    }
    return lines;
}

TEST(RenderDraw, MatchesThePlainLoop) {
    TempDir dir;
    const auto lines = RandomLines(300, 97, 61);
    WriteText(dir.File("list.csv"), Csv(lines));
    const Outcome r = Render({"draw", "--size", "97", "61", "--background", "7", "--ellipses",
                              dir.File("list.csv"), "--out", dir.File("out.png")});
    // Fatal, since the file decoded below is there only if the run succeeded.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const DecodedPng png = DecodePng(ReadFileBytes(dir.File("out.png")));
    ASSERT_EQ(png.width, 97u);
    ASSERT_EQ(png.height, 61u);
    EXPECT_EQ(png.pixels, PlainDrawing(97, 61, 7, lines));
    // Guards the indexing in the loop below.
    ASSERT_EQ(png.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(png.palette[i].green, i); // the grey ramp
}

// Standard input in, standard output out; a BMP by its name; angles in degrees.
TEST(RenderDraw, StreamsAndDegrees) {
    TempDir dir;
    const std::vector<Line> lines = {{10, 8, 9, 4, 90, 200, 100, -1}, {3, 3, 2, 6, -30, -1, -1, 9}};
    std::vector<Line> radians = lines;
    // acos(-1.0) is pi, so 90 becomes about 1.5708 and -30 about -0.5236. PlainDrawing hands
    // angles straight to the library, which takes radians.
    for (Line& l : radians) l.angle = l.angle * std::acos(-1.0) / 180;

    const Outcome piped = Render(
        {"draw", "--size", "20", "15", "--ellipses", "-", "--out", "-", "--degrees"}, Csv(lines));
    ASSERT_EQ(piped.code, 0) << piped.err;
    const DecodedPng png = DecodePng({piped.out.begin(), piped.out.end()});
    EXPECT_EQ(png.pixels, PlainDrawing(20, 15, 0, radians));

    // The second run leaves out --degrees and reads the converted angles, so both units must lead
    // to the same pixels. The upper-case extension checks that the file type is chosen whatever
    // its case.
    WriteText(dir.File("list.csv"), Csv(radians));
    ASSERT_EQ(Render({"draw", "--size", "20", "15", "--ellipses", dir.File("list.csv"), "--out",
                      dir.File("out.BMP")})
                  .code,
              0);
    const ReadBmp bmp = ReadBmpFile(dir.File("out.BMP"));
    // Row y of the PNG is compared with row 14 - y of the BMP: the first row, at offset 0, with
    // offset 280, and the last, at offset 280, with offset 0.
    for (std::size_t y = 0; y < 15; ++y) // BMP rows run bottom-up
        EXPECT_TRUE(std::equal(png.pixels.begin() + 20 * y, png.pixels.begin() + 20 * (y + 1),
                               bmp.pixels.begin() + 20 * (14 - y)));
}

// --onto keeps the image's size, palette and every pixel the list does not touch.
TEST(RenderDraw, OntoAnImageKeepsItsPaletteAndPixels) {
    TempDir dir;
    const PngSpec spec{.width = 30, .height = 20};
    const auto original = MakePng(spec);
    std::ofstream(dir.File("in.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(original.data()), std::streamsize(original.size()));
    // The centre rounds to column 30, one past the last column, on the top row. The ellipse is
    // therefore cut by both the right and the top edge.
    const std::vector<Line> lines = {{29.5, 0, 12, 5, 0.3, 250, 251, -1}};
    WriteText(dir.File("list.csv"), Csv(lines));

    ASSERT_EQ(Render({"draw", "--onto", dir.File("in.png"), "--ellipses", dir.File("list.csv"),
                      "--out", dir.File("out.png")})
                  .code,
              0);
    const DecodedPng before = DecodePng(original);
    const DecodedPng after = DecodePng(ReadFileBytes(dir.File("out.png")));
    EXPECT_EQ(after.width, 30u);
    EXPECT_EQ(after.height, 20u);
    ASSERT_EQ(after.palette.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(after.palette[i].red, before.palette[i].red);
        EXPECT_EQ(after.palette[i].green, before.palette[i].green);
        EXPECT_EQ(after.palette[i].blue, before.palette[i].blue);
    }

    // The same list drawn by the plain loop over the original pixels.
    std::vector<std::uint8_t> expected = before.pixels;
    // Draws into a copy of the original pixels, so one comparison of the whole image covers both
    // the ellipse and the pixels it must leave alone.
    const ovantra::ImageRef image{expected.data(), 30, 20, 30};
    ovantra::Fill(image, {30, 0, 12, 5, 0.3}, 250); // 29.5: ties to the even 30
    ovantra::Outline(image, {30, 0, 12, 5, 0.3}, 251);
    EXPECT_EQ(after.pixels, expected);
}

TEST(RenderDraw, PaletteFile) {
    TempDir dir;
    std::string palette(1024, '\0');
    // 251 does not divide evenly into 4-byte entries, so the pattern shifts on each wrap: entry 64
    // starts at byte 256 and holds 5, where a plain i % 256 would repeat entry 0.
    for (std::size_t i = 0; i < 1024; ++i) palette[i] = static_cast<char>(i % 251);
    WriteText(dir.File("ok.pal"), palette);
    WriteText(dir.File("short.pal"), palette.substr(0, 1000));
    WriteText(dir.File("long.pal"), palette + "x");
    // A header with no rows is a valid list that draws nothing, which is enough to get the palette
    // written.
    WriteText(dir.File("list.csv"), "cx,cy,a,b,angle,fill\n");
    // Ends with the option still waiting for its value, so each use below must insert the
    // palette's path first.
    const std::vector<std::string> draw = {
        "draw", "--size", "4", "4", "--ellipses", dir.File("list.csv"), "--palette"};

    auto args = draw;
    args.insert(args.end(), {dir.File("ok.pal"), "--out", dir.File("out.png")});
    ASSERT_EQ(Render(args).code, 0);
    const DecodedPng png = DecodePng(ReadFileBytes(dir.File("out.png")));
    for (std::size_t i = 0; i < 256; ++i) {
        // char may be signed: a byte of 200 would then read as -56 and not match without the cast.
        EXPECT_EQ(png.palette[i].red, static_cast<std::uint8_t>(palette[4 * i]));
        EXPECT_EQ(png.palette[i].blue, static_cast<std::uint8_t>(palette[4 * i + 2]));
    }
    for (const auto& [file, size] :
         {std::pair{"short.pal", "1000 bytes"}, std::pair{"long.pal", "more than 1024 bytes"}}) {
        args = draw;
        args.insert(args.end(), {dir.File(file), "--out", dir.File("never.png")});
        const Outcome r = Render(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "ovantra-render: '" + dir.File(file) + "': " + size +
                             "; a palette file has exactly 1024 bytes\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("never.png")));
}

// A list that fails anywhere leaves the output as it was: nothing is written before the last
// line has been drawn.
TEST(RenderDraw, ErrorsLeaveTheOutputAlone) {
    TempDir dir;
    WriteText(dir.File("rgb.png"), "");
    {
        const auto rgb = MakePng({.colourType = PNG_COLOR_TYPE_RGB});
        std::ofstream(dir.File("rgb.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
    }
    const std::string good = "cx,cy,a,b,angle,fill\n1,1,2,2,0,5\n";
    struct Case {
        std::string list;
        std::vector<std::string> options;
        std::string message; // after "ovantra-render: "
    };
    const std::string list = dir.File("list.csv");
    const std::vector<Case> cases = {
        {good + "1,1,2,x,0,5\n", {}, list + ":3: column 'b': not a number"},
        {good + "1,1,0,2,0,5\n", {}, list + ":3: ovantra::Draw: ellipse.a is 0"},
        {good + "# c\n1,1,2,2,0,5,6\n", {}, list + ":4: 7 cells, the header names 6 columns"},
        {"cx,cy,a,b,angle,fill\n2147483647.5,1,2,2,0,5\n",
         {},
         list + ":2: cx is 2147483647.5, beyond the int32 range"},
        {"cx,cy,a,b,angle,fill,xor\n1,1,2,2,1e300,5,\n1,1,2e6,2,0,,1\n",
         {},
         list + ":3: ovantra::Draw: ellipse.a is "},
        {good, {"--onto", dir.File("rgb.png")}, "'" + dir.File("rgb.png") + "': RGB PNG"},
        {good,
         {"--onto", dir.File("missing.png")},
         "'" + dir.File("missing.png") + "': cannot open"},
        {"", {}, "'" + list + "': empty list, no header line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        WriteText(list, c.list);
        WriteText(dir.File("out.png"), "as it was");
        std::vector<std::string> args = {"draw", "--ellipses", list, "--out", dir.File("out.png")};
        // The cases with options bring --onto, which cannot be combined with --size; the others
        // need a size to get as far as their list.
        if (c.options.empty()) args.insert(args.end(), {"--size", "8", "8"});
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome r = Render(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("ovantra-render: " + c.message)) << r.err;
        // The first line break must be the last character, so the message is exactly one line. On
        // empty text both sides would be npos, which is why the prefix is checked as well.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(ReadFileBytes(dir.File("out.png")),
                  (std::vector<std::uint8_t>{'a', 's', ' ', 'i', 't', ' ', 'w', 'a', 's'}));
    }
    const Outcome missing =
        Render({"draw", "--size", "2", "2", "--ellipses", dir.File("nope.csv"), "--out", "-"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(
        missing.err.starts_with("ovantra-render: '" + dir.File("nope.csv") + "': cannot open: "))
        << missing.err;
}

TEST(RenderDraw, BadCommandLines) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const std::vector<std::string> rest = {"--ellipses", "l.csv", "--out", "o.png"};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "draw");
        return args;
    };
    // Supplies a valid size, so that the mistake under test is the one the case itself brings.
    auto sized = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"draw", "--size", "4", "4"});
        return args;
    };
    // 32768 x 8193 is 268468224 pixels, one row over the limit of 268435456, while 32769 x 1 is
    // small but has a side over 32768. The expected messages concern the options, not the input
    // files named, which this test does not create.
    const std::vector<Case> cases = {
        {with(rest), "--size or --onto: required"},
        {sized({"--onto", "x.png", "--ellipses", "l", "--out", "o.png"}), "not both"},
        {with({"--onto", "x.png", "--background", "3", "--ellipses", "l", "--out", "o.png"}),
         "--background: only with --size"},
        {with({"--size", "0", "4", "--ellipses", "l", "--out", "o.png"}), "--size: '0'"},
        {with({"--size", "2147483648", "1", "--ellipses", "l", "--out", "o.png"}),
         "--size: '2147483648'"},
        // Beyond what is held in memory, an image is streamed, to PNG only.
        {with({"--size", "32768", "8193", "--ellipses", "l", "--out", "o.bmp"}),
         "--out: 'o.bmp': a 32768 x 8193 image is over the --memory budget"},
        {with({"--size", "32769", "1", "--ellipses", "l", "--out", "o.bmp"}),
         "--out: 'o.bmp': a 32769 x 1 image"},
        {sized({"--out", "o.png"}), "--ellipses: required"},
        {sized({"--ellipses", "l"}), "--out: required"},
        {sized({"--ellipses", "l", "--out", "o.jpg"}), "--out: 'o.jpg': unknown image type"},
        {sized({"--ellipses", "l", "--out", "o.png", "--background", "256"}), "--background"},
        {sized({"--ellipses", "l", "--out", "o.png", "--palette"}), "--palette: missing value"},
        {sized({"--ellipses", "l", "--out", "o.png", "--colour", "1"}), "--colour: unknown option"},
        {sized({"--ellipses", "l", "--out", "o.png", "--quiet", "--quiet"}),
         "--quiet: given more than once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const Outcome r = Render(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

// The centre goes to the nearest pixel, ties to even, under any rounding mode.
TEST(CentrePixel, NearestTiesToEven) {
    struct Case {
        double v;
        std::int32_t pixel;
    };
    // The values beside 2.5 are its nearest doubles, so only the exact half is treated as a tie.
    // At the ends of int32, 2147483647.25 still rounds to the largest value, and -2147483648.5
    // ties to the even -2147483648, which fits.
    const std::vector<Case> cases = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {-0.5, 0},
        {2.4999999999999996, 2},
        {2.5000000000000004, 3},
        {1e9 + 0.5, 1000000000},
        {2147483647.25, 2147483647},
        {-2147483648.5, -2147483648},
    };
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        for (const Case& c : cases)
            EXPECT_EQ(CentrePixel(c.v, "cx"), c.pixel) << c.v << " " << mode;
        // Restored on each pass, because later tests and PlainDrawing rely on round-to-nearest. A
        // failed EXPECT_EQ does not leave the loop, so this line is still reached.
        std::fesetround(FE_TONEAREST);
    }
    // 2147483647.5 is the tie that rounds up out of range, the counterpart of the accepted .25
    // above. NaN and infinity have no pixel at all and must throw too.
    for (const double bad : {2147483647.5, -2147483649.0, 1e300, std::nan(""), HUGE_VAL})
        EXPECT_THROW(CentrePixel(bad, "cy"), ovantra::Error) << bad;
}

// A read that fails on any input stops the run: exit 2, the file and the OS error named, and
// nothing written, on a file or on standard output. /proc/self/mem at offset 0 is an unmapped
// address, which reads as EIO.
TEST(RenderDraw, AReadErrorOnAnyInputStopsTheRun) {
    const std::string mem = "/proc/self/mem";
    // Skips where the file cannot even be opened, since the run would then report an open error
    // and not the read error tested here.
    if (!std::ifstream(mem)) GTEST_SKIP() << mem << " cannot be opened here";
    TempDir dir;
    const std::string list = dir.File("list.csv");
    std::string lines = "cx,cy,a,b,angle,fill\n";
    for (int i = 0; i < 40; ++i) lines += "4,4,3,2,0.5," + std::to_string(i) + "\n";
    WriteText(list, lines);
    struct Case {
        std::vector<std::string> options;
        std::string message; // after "ovantra-render: "
    };
    // Puts the failing read in turn on the list, the starting image, the palette and standard
    // input. The other inputs of a case are good, so the message can only come from the one that
    // fails.
    const std::vector<Case> cases = {
        {{"--size", "8", "8", "--ellipses", mem}, "'" + mem + "': read error: Input/output error"},
        {{"--onto", mem, "--ellipses", list}, "'" + mem + "': read error: Input/output error"},
        {{"--size", "8", "8", "--palette", mem, "--ellipses", list},
         "'" + mem + "': read error: Input/output error"},
        {{"--size", "8", "8", "--ellipses", "-"}, "<stdin>: read error: Input/output error"},
    };
    for (const Case& c : cases) {
        for (const std::string& out : {dir.File("out.png"), std::string("-")}) {
            SCOPED_TRACE(c.options.back() + " to " + out);
            // Written again for each run, so the check at the end does not depend on what an
            // earlier run did.
            WriteText(dir.File("out.png"), "as it was");
            std::vector<std::string> args = {"draw", "--out", out};
            args.insert(args.end(), c.options.begin(), c.options.end());
            // Standard input hands out the header and some lines, then fails.
            FailingInput failing(lines, 50, 3);
            // The stream does not own its buffer, so failing has to outlive it. Both are made
            // afresh for each run, because a used one would already be part way through its text.
            std::istream in(&failing);
            const Outcome r = Render(args, in);
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.err, "ovantra-render: " + c.message + "\n");
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(ReadFileBytes(dir.File("out.png")),
                      (std::vector<std::uint8_t>{'a', 's', ' ', 'i', 't', ' ', 'w', 'a', 's'}));
        }
    }
}

// What the list holds reaches the terminal escaped, on one line, and a NUL cuts nothing short.
TEST(RenderDraw, MessagesShowInputTextEscaped) {
    using namespace std::string_literals;
    // The s suffix keeps the literal's full length. Converted from a plain character pointer, the
    // string would end at the NUL, and "tail" would never reach the command.
    const std::string header = "cx,cy,a,b,angle,fill,\x1b[2J\x1b]0;title\a\0tail\n"s;
    const Outcome r = Render({"draw", "--size", "4", "4", "--ellipses", "-", "--out", "-"}, header);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    // The doubled backslashes expect visible text: the escape byte as the four characters \x1b,
    // the bell as \x07 and the NUL as \0, with "tail" still after it.
    EXPECT_EQ(r.err, "ovantra-render: <stdin>:1: unknown column "
                     "'\\x1b[2J\\x1b]0;title\\x07\\0tail' (the columns are cx, cy, a, b, "
                     "angle, fill, outline, xor, or)\n");

    // A name from the command line with a line break in it stays on its line too.
    const Outcome missing =
        Render({"draw", "--size", "4", "4", "--ellipses", "no\nsuch.csv", "--out", "-"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(missing.err.starts_with("ovantra-render: 'no\\nsuch.csv': cannot open: "))
        << missing.err;
    EXPECT_EQ(missing.err.find('\n'), missing.err.size() - 1) << missing.err;
}

} // namespace
