/*
 * Runs whole command lines through RunRender with string streams in place of the standard ones,
 * and checks the exit code, both outputs and the files left behind. The codes expected are 0 for
 * success, 1 for output that cannot be written, 2 for a refused command line or ellipse and 3 for
 * a floating-point fault. Images go into a temporary directory and are read back with the test
 * readers, then compared with what was printed or with a bitmap drawn directly. Several expected
 * numbers are exact, so a change to the generator, the palette or the rasterizer shows up here.
 */
#include "commands/demo_commands.h"

#include "testing/files/bmp_reader.h"
#include "testing/files/png_fixture.h"
#include "testing/files/temp_dir.h"

#include "press/press.h"
#include "press/random.h"
#include "raster/row_bitmap.h"

#include <gtest/gtest.h>
#include <ovantra/version.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome Render(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunRender(args, out, err);
    return {code, out.str(), err.str()};
}

// A valid command line to which a test adds what it wants to examine. An option given again does
// not replace the first one but is refused, so --a, --b and --angle cannot be changed through
// extra.
std::vector<std::string> Ellipse(std::vector<std::string> extra) {
    std::vector<std::string> args = {"ellipse", "--a", "8", "--b", "5", "--angle", "0.5"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Every refusal is one line on standard error that names the argument, and nothing on
// standard output.
TEST(RenderCli, BadCommandLines) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string named;
    };
    // The refusals are of several kinds: missing or repeated options, values of the wrong form,
    // such as "8,5", and values out of range, such as "1e5" where 16384 is the limit. "--a=8" is
    // not split at the equals sign but refused whole as an unknown option.
    const std::vector<Case> cases = {
        {{}, 2, "missing command"},
        {{"draw"}, 2, "--size or --onto"},
        {{"paint"}, 2, "paint: unknown command (presses, ellipse or draw)"},
        {{"presses", "--out", "x.bmp"}, 2, "N"},
        {{"presses", "0", "--out", "x.bmp"}, 2, "N"},
        {{"presses", "100001", "--out", "x.bmp"}, 2, "N"},
        {{"presses", "-3", "--out", "x.bmp"}, 2, "N"},
        {{"presses", "1.5", "--out", "x.bmp"}, 2, "N"},
        {{"presses", "1"}, 2, "--out"},
        {{"presses", "1", "--out"}, 2, "--out"},
        {{"presses", "1", "--out", "--stats"}, 2, "--out"},
        {{"presses", "1", "--out", ""}, 2, "--out"},
        {{"presses", "1", "2", "--out", "x.bmp"}, 2, "'2'"},
        {{"presses", "1", "--out", "x.bmp", "--colour", "3"}, 2, "--colour"},
        {{"ellipse", "--b", "5", "--angle", "0"}, 2, "--a"},
        {{"ellipse", "--a", "8", "--angle", "0"}, 2, "--b"},
        {{"ellipse", "--a", "8", "--b", "5"}, 2, "--angle"},
        {Ellipse({"--a", "9"}), 2, "--a"},
        {{"ellipse", "--a", "8,5", "--b", "5", "--angle", "0"}, 2, "--a"},
        {{"ellipse", "--a", "8", "--b", "nan", "--angle", "0"}, 2, "--b"},
        {{"ellipse", "--a", "8", "--b", "-1", "--angle", "0"}, 2, "--b"},
        {{"ellipse", "--a", "8", "--b", "5", "--angle", "inf"}, 2, "--angle"},
        {{"ellipse", "--a", "8", "--b", "5", "--angle", "1e400"}, 2, "--angle"},
        {{"ellipse", "--a", "1e5", "--b", "5", "--angle", "0"}, 2, "--a"},
        {Ellipse({"--mode", "outline"}), 2, "--mode"},
        {Ellipse({"--mode"}), 2, "--mode"},
        {Ellipse({"--colour", "256"}), 2, "--colour"},
        {Ellipse({"--colour", "-1"}), 2, "--colour"},
        {Ellipse({"--size", "16"}), 2, "--size"},
        {Ellipse({"--size", "16", "0"}), 2, "--size"},
        {Ellipse({"--size", "16385", "16"}), 2, "--size"},
        {Ellipse({"--centre", "4", "x"}), 2, "--centre"},
        {Ellipse({"--centre", "-1", "4"}), 2, "--centre"},
        {Ellipse({"--out"}), 2, "--out"},
        {Ellipse({"--stats"}), 2, "--stats"},
        {Ellipse({"--a=8"}), 2, "--a=8"},
        {Ellipse({"stray"}), 2, "stray"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const Outcome r = Render(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        // The first line break must be the last character, which makes the message exactly one
        // line. With an empty message both sides would be npos and equal, so it is the check above
        // that demands a text.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

TEST(RenderCli, HelpAndVersion) {
    const Outcome help = Render({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("draw (--size W H | --onto IMAGE) --ellipses FILE --out IMAGE"),
              std::string::npos);
    // Help asked for after a command name is the same full text, not a shorter one for that
    // command.
    EXPECT_EQ(Render({"ellipse", "--help"}).out, help.out);
    const Outcome version = Render({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("ovantra-render ") + OVANTRA_VERSION_STRING + "\n");
}

TEST(RenderPresses, FirstPressStatsAndFile) {
    TempDir dir;
    const std::string path = dir.File("press.bmp");
    const Outcome r = Render({"presses", "1", "--out", path, "--stats"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Exact figures for the first press from the fixed seed. They change with any change to the
    // order in which random numbers are drawn or to the pixels set.
    EXPECT_EQ(r.out, "press 1: pixels=52392 colours=42\n");
    EXPECT_EQ(r.err, "");

    // The file holds the demo's palette and the bitmap of its first press.
    ResetRandom();
    std::uint8_t palData[PaletteSize];
    // The same order as in RunPresses, after a reset because the run above has moved the generator
    // on. With the palette left out or set up later, the press would start from another point of
    // the sequence and give another picture.
    SetupPalette(palData);
    RowBitmap expected(PressSide, PressSide);
    RunPress(expected.Rows(), {});

    const ReadBmp bmp = ReadBmpFile(path);
    EXPECT_EQ(bmp.width, PressSide);
    EXPECT_EQ(bmp.height, PressSide);
    EXPECT_EQ(bmp.bitsPerPixel, 8);
    // 256 entries of four bytes. A BMP stores each as blue, green, red and a reserved byte, while
    // palData has red first, hence the crossed offsets 2 and 0 below.
    ASSERT_EQ(bmp.colourTable.size(), 1024u);
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bmp.colourTable[4 * i + 2], palData[4 * i]); // red
        EXPECT_EQ(bmp.colourTable[4 * i + 1], palData[4 * i + 1]);
        EXPECT_EQ(bmp.colourTable[4 * i + 0], palData[4 * i + 2]); // blue
    }
    // Compared without turning the rows over: the bitmap keeps its bottom row first, as the BMP
    // does.
    EXPECT_EQ(bmp.pixels, expected.Pixels());
}

// Each run starts from a fresh generator, so the second press differs from the first but a
// repeated command line repeats its picture.
TEST(RenderPresses, RunsRepeatAndContinueTheSequence) {
    TempDir dir;
    ASSERT_EQ(Render({"presses", "2", "--out", dir.File("a.bmp"), "--stats"}).out,
              Render({"presses", "2", "--out", dir.File("b.bmp"), "--stats"}).out);
    // Whole files are compared here, header and palette included. Below only the pixels are, since
    // the palette is finished before the first press and is the same for one press as for two.
    EXPECT_EQ(ReadFileBytes(dir.File("a.bmp")), ReadFileBytes(dir.File("b.bmp")));
    Render({"presses", "1", "--out", dir.File("c.bmp")});
    EXPECT_NE(ReadBmpFile(dir.File("a.bmp")).pixels, ReadBmpFile(dir.File("c.bmp")).pixels);
}

TEST(RenderEllipse, SetAndFillWithEdges) {
    const Outcome set = Render(Ellipse({}));
    EXPECT_EQ(set.code, 0);
    // With a=8, b=5 and angle 0.5 the half-height is the root of 64 sin² 0.5 + 25 cos² 0.5, about
    // 5.83, reported as h=6.
    EXPECT_EQ(set.out, "result=0 h=6 pixels=36\n");
    EXPECT_EQ(set.err, "");

    const Outcome fill = Render(Ellipse({"--mode", "fill", "--edges"}));
    EXPECT_EQ(fill.code, 0);
    // One edge for each of the 2h + 1 = 13 rows, as an offset from the centre column. The last,
    // -1, is a real edge just left of the centre, not the mark -9999 for a row without one.
    const std::string edges = "edges: 4 6 7 7 7 7 7 6 5 4 3 2 -1\n";
    // Guards the substr below: with a shorter output the unsigned subtraction would wrap round and
    // substr would throw.
    ASSERT_GE(fill.out.size(), edges.size());
    EXPECT_TRUE(fill.out.starts_with("result=0 h=6 pixels=")) << fill.out;
    EXPECT_EQ(fill.out.substr(fill.out.size() - edges.size()), edges);
}

// Sizes round as the image component rounds them; the file's pixels are what was counted.
TEST(RenderEllipse, WritesTheBitmapWithAGreyRamp) {
    TempDir dir;
    const std::string path = dir.File("e.bmp");
    const Outcome r = Render(Ellipse({"--size", "21", "15", "--colour", "7", "--out", path}));
    ASSERT_EQ(r.code, 0) << r.err;
    const ReadBmp bmp = ReadBmpFile(path);
    // 21 goes up to the next multiple of 8, which is 24, and 15 to the next even number, 16.
    EXPECT_EQ(bmp.width, 24);
    EXPECT_EQ(bmp.height, 16);
    ASSERT_EQ(bmp.colourTable.size(), 1024u);
    // In a grey ramp entry i has the value i in every channel; entry 200 is tried as a sample, in
    // its blue and red bytes.
    EXPECT_EQ(bmp.colourTable[4 * 200], 200);
    EXPECT_EQ(bmp.colourTable[4 * 200 + 2], 200);
    std::int64_t lit = 0;
    // Set mode writes the colour itself, so a pixel is either background or 7. The count is taken
    // from the file and must agree with the number the command printed.
    for (const std::uint8_t p : bmp.pixels) {
        EXPECT_TRUE(p == 0 || p == 7);
        lit += p != 0;
    }
    EXPECT_EQ(r.out, "result=0 h=6 pixels=" + std::to_string(lit) + "\n");
}

TEST(RenderEllipse, RefusalsWriteNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string err;
    };
    // This ellipse reaches 7 columns and 6 rows from its centre. In a 16 x 14 bitmap centre 3,7
    // fails on the left, as 3 - 7 is below 0, and centre 8,8 fails at the top, as 8 + 6 = 14 is
    // past row 13. The last case has no --size, and row 20 lies above a bitmap made just large
    // enough. Only the case with b greater than a gets as far as printing a result.
    const std::vector<Case> cases = {
        {{"ellipse", "--a", "5", "--b", "8", "--angle", "0"}, "result=1 ", "must not exceed a"},
        {Ellipse({"--size", "16", "14", "--centre", "3", "7"}), "", "outside"},
        {Ellipse({"--size", "16", "14", "--centre", "8", "8"}), "", "outside"},
        {Ellipse({"--centre", "2", "20"}), "", "outside"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out", dir.File("never.bmp")});
        const Outcome r = Render(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.starts_with(c.out)) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // The directory is new for each case and must stay empty, so a leftover temporary file
        // fails the test as well as a finished image.
        EXPECT_TRUE(dir.Entries().empty());
    }
}

// Far too thin for the midpoint trace, and drawn whole all the same: the fill of a 598 x 6
// ellipse covers its seven rows, each in one run, the outline has both tips.
TEST(RenderEllipse, ThinEllipseIsDrawnWhole) {
    TempDir dir;
    const std::string path = dir.File("thin.bmp");
    const Outcome fill = Render({"ellipse", "--a", "299", "--b", "3", "--angle", "0", "--mode",
                                 "fill", "--edges", "--out", path});
    EXPECT_EQ(fill.code, 0);
    EXPECT_EQ(fill.err, "");
    // The two lines check each other: a row with edge e is 2e + 1 pixels wide here, so the rows
    // are 1, 445, 563, 599, 563, 445 and 1 pixels, together 2617.
    EXPECT_EQ(fill.out, "result=0 h=3 pixels=2617\nedges: 0 222 281 299 281 222 0\n");
    const ReadBmp bmp = ReadBmpFile(path);
    // 255 is the default colour; the file must hold as many such pixels as were printed.
    EXPECT_EQ(std::count(bmp.pixels.begin(), bmp.pixels.end(), 255), 2617);
    // The same ellipse slightly tilted, as an outline and without --out. Only success is asked
    // for, not a pixel count.
    const Outcome outline =
        Render({"ellipse", "--a", "299", "--b", "3", "--angle", "-0.0266", "--mode", "xor"});
    EXPECT_EQ(outline.code, 0);
    EXPECT_EQ(outline.err, "");
    EXPECT_TRUE(outline.out.starts_with("result=0 ")) << outline.out;
}

// A floating-point fault names the argument behind it.
TEST(RenderEllipse, FloatingPointFaultNamesTheArgument) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Zero is within the range for both axes, so the parser lets these values through and the
    // fault comes from the drawing: exit 3, not 2. The square of 1e-300 is far below the smallest
    // double; for that case the expected text ends before the kind of fault. With both axes 0 the
    // message names both.
    const std::vector<Case> cases = {
        {{"ellipse", "--a", "10", "--b", "0", "--angle", "0"},
         "ovantra-render: --b 0: Invalid floating point operation\n"},
        {{"ellipse", "--a", "10", "--b", "1e-300", "--angle", "0"}, "ovantra-render: --b 1e-300: "},
        {{"ellipse", "--a", "0", "--b", "0", "--angle", "0"},
         "ovantra-render: --a 0 (and --b 0): Invalid floating point operation\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out", dir.File("never.bmp")});
        const Outcome r = Render(args);
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.out, "");
        // Only the beginning is compared, which lets a case leave the rest of the message open.
        EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_TRUE(dir.Entries().empty());
    }
    // The next command runs in a clean floating-point environment.
    EXPECT_EQ(Render(Ellipse({})).out, "result=0 h=6 pixels=36\n");
}

TEST(RenderCli, UnwritableOutputLeavesNoFile) {
    TempDir dir;
    // The name has no extension but belongs to a directory, so the parser accepts it and the
    // failure comes from the writing: exit 1, not 2. The other path fails because its parent
    // directory does not exist.
    std::filesystem::create_directory(dir.File("taken"));
    for (const std::string& path : {dir.File("missing/x.bmp"), dir.File("taken")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Render(Ellipse({"--out", path})).code, 1);
        EXPECT_EQ(Render({"presses", "1", "--out", path}).code, 1);
        // The listing must be exactly the directory made above: neither command may leave a
        // temporary file or create the missing parent.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"taken"});
    }
}

} // namespace

namespace {

// Standard output on a full disk: nothing it is given arrives.
class RefusingBuffer : public std::streambuf {
protected:
    // A stream writes either character by character or in blocks. Both ways have to fail, or some
    // of the output would seem to have arrived.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(RenderCli, StandardOutputThatCannotBeWrittenFails) {
    TempDir dir;
    // Standard output is tried with text, with an image from presses and with an image from
    // ellipse. In each case the failure must give exit code 1 and a single line on standard error.
    for (const auto& args :
         {Ellipse({"--edges"}), std::vector<std::string>{"presses", "1", "--out", "-"},
          Ellipse({"--out", "-"})}) {
        RefusingBuffer refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        EXPECT_EQ(RunRender(args, out, err), 1);
        EXPECT_NE(err.str().find("cannot write to standard output"), std::string::npos)
            << err.str();
        EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
    }
}

// "--out -" writes the image to standard output, as a BMP for these commands.
TEST(RenderCli, ImageToStandardOutput) {
    TempDir dir;
    const Outcome r = Render({"presses", "1", "--out", "-"});
    ASSERT_EQ(r.code, 0) << r.err;
    Render({"presses", "1", "--out", dir.File("p.bmp")});
    // Byte for byte the same as the file, so nothing else, such as a line of text, may be mixed
    // into standard output.
    EXPECT_EQ(std::vector<std::uint8_t>(r.out.begin(), r.out.end()),
              ReadFileBytes(dir.File("p.bmp")));
}

// The extension chooses the format: the same picture as PNG and as BMP.
TEST(RenderCli, PngOrBmpByName) {
    TempDir dir;
    // The upper-case extension is deliberate: it has to give a PNG just as "png" would.
    ASSERT_EQ(Render({"presses", "1", "--out", dir.File("p.PNG")}).code, 0);
    ASSERT_EQ(Render({"presses", "1", "--out", dir.File("p.bmp")}).code, 0);
    const DecodedPng png = DecodePng(ReadFileBytes(dir.File("p.PNG")));
    const ReadBmp bmp = ReadBmpFile(dir.File("p.bmp"));
    ASSERT_EQ(png.width, 400u);
    ASSERT_EQ(png.palette.size(), 256u);
    // The PNG reader names its channels, while the BMP table is raw bytes with blue at offset 0
    // and red at offset 2.
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(png.palette[i].red, bmp.colourTable[4 * i + 2]);
        EXPECT_EQ(png.palette[i].blue, bmp.colourTable[4 * i]);
    }
    // PNG rows run from the top, so row 0 is compared with row 399 of the BMP and row 399 with row
    // 0.
    for (std::size_t y = 0; y < 400; ++y) // the BMP's rows run bottom-up
        EXPECT_TRUE(std::equal(png.pixels.begin() + 400 * y, png.pixels.begin() + 400 * (y + 1),
                               bmp.pixels.begin() + 400 * (399 - y)));

    const std::string e = dir.File("e.png");
    ASSERT_EQ(Render(Ellipse({"--size", "21", "15", "--colour", "7", "--out", e})).code, 0);
    // The width is rounded from 21 to 24 before encoding, so a PNG shows the same rounding as a
    // BMP.
    EXPECT_EQ(DecodePng(ReadFileBytes(e)).width, 24u);
}

// -h as a value is that value, here a file name without a known extension.
TEST(RenderCli, HelpOptionAsAValue) {
    const Outcome r = Render({"presses", "1", "--out", "-h"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("ovantra-render: --out: '-h': unknown image type")) << r.err;
    // Where an option may stand, -h wins even though the required --out is missing, and it prints
    // the general help.
    EXPECT_EQ(Render({"presses", "1", "-h"}).out, Render({"--help"}).out);
}

} // namespace
