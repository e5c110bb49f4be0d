/*
 * Checks how argument text becomes numbers and option structures, by calling the parsers directly
 * without running a command. ParseNumber and ParseInteger come first, with their ranges and
 * accepted forms, then the option parsers of the three commands. Bad input has to arrive as a
 * UsageError whose message names the argument, and a request for help as HelpRequested. Beyond
 * single values, the tests fix the defaults, the free order of options and the choice of image
 * format from the output name.
 */
#include "cli/args.h"
#include "commands/demo_options.h"

#include <gtest/gtest.h>

#include <locale>
#include <optional>
#include <string>
#include <vector>

namespace {

struct NumberCase {
    std::string text;
    bool ok;
    double value; // when ok
};

TEST(ParseNumber, AcceptsPlainDecimalsOnly) {
    // The range used below is -10 ... 10, so "11" and "-10.5" are well-formed numbers refused for
    // their size, while "1e999" is too large for a double. The others marked false are refused for
    // their form, "inf" and "nan" among them.
    const std::vector<NumberCase> cases = {
        {"0.5", true, 0.5},  {"-2", true, -2},   {"1e1", true, 10},   {".25", true, 0.25},
        {"8", true, 8},      {"-0", true, -0.0}, {"", false, 0},      {"0,5", false, 0},
        {"1.5x", false, 0},  {" 1", false, 0},   {"1 ", false, 0},    {"+1", false, 0},
        {"0x10", false, 0},  {"inf", false, 0},  {"-inf", false, 0},  {"nan", false, 0},
        {"1e999", false, 0}, {"11", false, 0},   {"-10.5", false, 0}, {"abc", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        if (c.ok) {
            // -0.0 compares equal to 0.0, so the "-0" case checks that the text is accepted, not
            // the sign of the result.
            EXPECT_EQ(ParseNumber("--x", c.text, -10, 10), c.value);
        } else {
            // Caught by hand rather than with EXPECT_THROW, because the message must also begin
            // with the argument's name.
            try {
                ParseNumber("--x", c.text, -10, 10);
                ADD_FAILURE() << "accepted";
            } catch (const UsageError& e) {
                EXPECT_TRUE(std::string(e.what()).starts_with("--x: ")) << e.what();
            }
        }
    }
}

TEST(ParseNumber, IgnoresTheGlobalLocale) {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale takes ownership of the facet. The global locale belongs to the whole process, so
    // the old one is kept and put back at the end; otherwise later tests would run with a decimal
    // comma.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new Comma));
    EXPECT_EQ(ParseNumber("--angle", "0.5", -1, 1), 0.5);
    EXPECT_THROW(ParseNumber("--angle", "0,5", -1, 1), UsageError);
    std::locale::global(previous);
}

TEST(ParseInteger, RangeAndForm) {
    EXPECT_EQ(ParseInteger("N", "1", 1, 100000), 1);
    EXPECT_EQ(ParseInteger("N", "100000", 1, 100000), 100000);
    // "1.0" and "1e3" have whole values within the range and are still refused: only plain digits
    // will do. The last text does not fit in 64 bits and must be refused, not wrapped round.
    for (const std::string bad : {"0", "100001", "-1", "1.0", "1e3", "", "99999999999999999999"})
        EXPECT_THROW(ParseInteger("N", bad, 1, 100000), UsageError) << bad;
}

TEST(EllipseOptions, DefaultsAndPairs) {
    const std::vector<std::string> args = {"--a",  "8",      "--b",    "5",    "--angle",
                                           "-0.5", "--size", "13",     "5",    "--centre",
                                           "6",    "2",      "--mode", "fill", "--edges"};
    // A value may begin with a minus sign, as "-0.5" does here, without being taken for an option.
    const EllipseOptions o = ParseEllipseOptions(args);
    EXPECT_EQ(o.a, 8);
    EXPECT_EQ(o.b, 5);
    EXPECT_EQ(o.angle, -0.5);
    EXPECT_EQ(o.mode, emFill);
    EXPECT_EQ(o.colour, 255);
    // An assertion that ends the test, since the lines below dereference both optionals.
    ASSERT_TRUE(o.size && o.centre);
    // The parser keeps the size as typed; rounding 13 up to a multiple of 8 happens later, when
    // the bitmap is made.
    EXPECT_EQ(o.size->width, 13);
    EXPECT_EQ(o.size->height, 5);
    EXPECT_EQ(o.centre->x, 6);
    EXPECT_EQ(o.centre->y, 2);
    EXPECT_TRUE(o.edges);
    EXPECT_FALSE(o.out);
}

TEST(PressesOptions, CountAndOutInAnyOrder) {
    const std::vector<std::string> args = {"--out", "x.bmp", "3", "--stats"};
    const PressesOptions o = ParsePressesOptions(args);
    EXPECT_EQ(o.count, 3);
    EXPECT_EQ(o.out.path, "x.bmp");
    EXPECT_EQ(o.out.format, ImageFormat::Bmp);
    EXPECT_TRUE(o.stats);
}

// The extension chooses the format, in any case; a name without one is taken only where no
// file of that name can be made: standard output, devices, FIFOs.
TEST(OutputOption, FormatFromTheName) {
    // In each row the two formats are either both set or both empty. The loop relies on this: it
    // tests presses alone and then dereferences draw as well.
    struct Case {
        std::string path;
        std::optional<ImageFormat> presses; // nullopt: refused
        std::optional<ImageFormat> draw;
    };
    const auto png = ImageFormat::Png, bmp = ImageFormat::Bmp;
    // Only the last extension counts, so "x.png.gz" is refused, and so is "x.png " with its
    // trailing space. Where the name gives no format, presses falls back to BMP and draw to PNG.
    const std::vector<Case> cases = {
        {"x.png", png, png}, {"dir/X.PNG", png, png}, {"a.b.Bmp", bmp, bmp}, {"x.bmp", bmp, bmp},
        {"-", bmp, png},     {"/dev/null", bmp, png}, {"x.gif", {}, {}},     {"x", {}, {}},
        {"png", {}, {}},     {"x.png.gz", {}, {}},    {"-h", {}, {}},        {"x.png ", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Both lists are complete apart from the name under test, so a refusal can only be about
        // --out.
        const std::vector<std::string> presses = {"1", "--out", c.path};
        const std::vector<std::string> draw = {"--size", "2",     "2",   "--ellipses",
                                               "l.csv",  "--out", c.path};
        if (c.presses) {
            EXPECT_EQ(ParsePressesOptions(presses).out.format, *c.presses);
            EXPECT_EQ(ParseDrawOptions(draw).out.format, *c.draw);
        } else {
            for (const auto* args : {&presses, &draw}) {
                try {
                    // The casts to void discard the results and give both branches of the
                    // conditional the same type.
                    args == &presses ? (void)ParsePressesOptions(*args)
                                     : (void)ParseDrawOptions(*args);
                    ADD_FAILURE() << "accepted";
                } catch (const UsageError& e) {
                    EXPECT_NE(std::string(e.what()).find("--out: '" + c.path + "'"),
                              std::string::npos)
                        << e.what();
                }
            }
        }
    }
}

// -h and --help ask for help only where an option name may stand; as a value they are values.
TEST(HelpOption, OnlyInThePlaceOfAnOption) {
    using Args = std::vector<std::string>;
    // Help is thrown as soon as its option is reached: the missing required options are not
    // complained of, nor is the bad "x" that follows in the last list.
    for (const Args& args : {Args{"-h"}, Args{"--help"}, Args{"--a", "3", "-h"},
                             Args{"--a", "3", "--help", "--b", "x"}})
        EXPECT_THROW(ParseEllipseOptions(args), HelpRequested);
    EXPECT_THROW(ParsePressesOptions(Args{"-h"}), HelpRequested);
    const DrawOptions d =
        ParseDrawOptions(Args{"--onto", "-h", "--ellipses", "-h", "--palette", "-h", "--out", "-"});
    EXPECT_EQ(d.onto, "-h");
    EXPECT_EQ(d.ellipses, "-h");
    EXPECT_EQ(d.palette, "-h");
    try {
        ParseEllipseOptions(Args{"--a", "-h"});
        ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
        EXPECT_STREQ(e.what(), "--a: '-h' is not a number");
    }
}

// The size is beyond the 16384 allowed for an ellipse bitmap: draw has limits of its own. Depth is
// not given and has to come out as eight bits.
TEST(DrawOptions, EveryOption) {
    const DrawOptions o = ParseDrawOptions(std::vector<std::string>{
        "--quiet", "--size", "32768", "8192", "--ellipses", "-", "--out", "a.BMP", "--palette",
        "p.pal", "--background", "255", "--degrees"});
    ASSERT_TRUE(o.size);
    EXPECT_EQ(o.size->width, 32768);
    EXPECT_EQ(o.size->height, 8192);
    EXPECT_FALSE(o.onto);
    EXPECT_EQ(o.ellipses, "-");
    EXPECT_EQ(o.out.path, "a.BMP");
    EXPECT_EQ(o.out.format, ImageFormat::Bmp);
    EXPECT_EQ(o.palette, "p.pal");
    EXPECT_EQ(o.background, 255);
    EXPECT_TRUE(o.degrees);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.depth, PixelDepth::Eight);
}

// --background's range follows --depth, wherever --depth comes.
TEST(DrawOptions, DepthSetsTheBackgroundsRange) {
    // 65535 is too large for eight bits, and --depth is the last option here, so the background
    // can only be checked once all options have been read.
    const DrawOptions o = ParseDrawOptions(std::vector<std::string>{
        "--background", "65535", "--size", "2", "2", "--ellipses", "-", "--out", "-", "--depth",
        "16"});
    EXPECT_EQ(o.depth, PixelDepth::Sixteen);
    EXPECT_EQ(o.background, 65535);
    EXPECT_EQ(o.out.format, ImageFormat::Png);
}

} // namespace
