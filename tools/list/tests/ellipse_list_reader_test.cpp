#include "list/ellipse_list_reader.h"

#include "input/input_text.h"
#include "testing/files/failing_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<ListEllipse> ReadAll(const std::string& text, bool degrees = false) {
    std::istringstream in(text);
    EllipseListReader reader(in, "list.csv", degrees);
    std::vector<ListEllipse> all;
    ListEllipse e;
    while (reader.Next(e)) all.push_back(e);
    EXPECT_EQ(reader.BytesRead(), text.size());
    return all;
}

// The message for the first bad line, or "" when the whole list reads.
std::string FirstError(const std::string& text, const std::string& name = "list.csv") {
    std::istringstream in(text);
    EllipseListReader reader(in, name, false);
    try {
        for (ListEllipse e; reader.Next(e);) {
        }
        return "";
    } catch (const InputError& e) {
        return e.what();
    }
}

const std::string Header = "cx,cy,a,b,angle,fill,outline,xor\n";

TEST(EllipseListReader, ColumnsInAnyOrderAndWhatIsSkipped) {
    const std::string text = "\xEF\xBB\xBF# detected objects\n"
                             "\n"
                             "xor, angle ,b,a,cy,cx,\"fill\"\r\n"
                             "3,0.5,4,9.5,-7.25,1e3,\r\n"
                             "   # a comment after blanks\n"
                             " \t\n"
                             "\"\",\"-1\",  +2  ,\"8\",0,\"12.5\", \"9\" \n"
                             "255,0,1,1,0,0,"; // no newline at the end
    const auto all = ReadAll(text);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].cx, 1000);
    EXPECT_EQ(all[0].cy, -7.25);
    EXPECT_EQ(all[0].a, 9.5);
    EXPECT_EQ(all[0].b, 4);
    EXPECT_EQ(all[0].angle, 0.5);
    EXPECT_FALSE(all[0].fill);
    EXPECT_FALSE(all[0].outline);
    EXPECT_EQ(all[0].xorOutline, 3);
    EXPECT_EQ(all[1].cx, 12.5);
    EXPECT_EQ(all[1].angle, -1);
    EXPECT_EQ(all[1].b, 2);
    EXPECT_FALSE(all[1].xorOutline); // an empty cell, quoted
    EXPECT_EQ(all[1].fill, 9);
    EXPECT_EQ(all[2].xorOutline, 255);
}

TEST(EllipseListReader, EmptyCellsAreNotDrawn) {
    const auto all = ReadAll(Header + "1,2,3,4,5,,7,\n1,2,3,4,5,0,,255\n");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(all[0].fill);
    EXPECT_EQ(all[0].outline, 7);
    EXPECT_FALSE(all[0].xorOutline);
    EXPECT_EQ(all[1].fill, 0);
    EXPECT_FALSE(all[1].outline);
    EXPECT_EQ(all[1].xorOutline, 255);
}

TEST(EllipseListReader, DegreesBecomeRadians) {
    const auto all = ReadAll("cx,cy,a,b,angle,fill\n0,0,2,1,90,1\n0,0,2,1,-45,1\n0,0,2,1,"
                             "720.5,1\n",
                             true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_DOUBLE_EQ(all[0].angle, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(all[1].angle, -std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(all[2].angle, 0.5 * std::numbers::pi / 180); // whole turns dropped exactly
}

TEST(EllipseListReader, AHeaderAloneIsAnEmptyList) {
    EXPECT_TRUE(ReadAll("cx,cy,a,b,angle,outline\n").empty());
    EXPECT_TRUE(ReadAll("# none yet\ncx,cy,a,b,angle,outline").empty());
}

// The or column is a value like the others, and alone it is enough to draw a line.
TEST(EllipseListReader, OrColumn) {
    const auto all = ReadAll("cx,cy,a,b,angle,or,fill\n1,2,3,4,5,128,\n1,2,3,4,5,,7\n");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].orFill, 128);
    EXPECT_FALSE(all[0].fill);
    EXPECT_FALSE(all[1].orFill);
    EXPECT_EQ(all[1].fill, 7);
}

// Each value column takes 0 ... the reader's largest value, and names itself and the range
// on the line that goes beyond it.
TEST(EllipseListReader, ValuesUpToTheDepthsLargest) {
    struct Case {
        std::uint16_t max;
        std::string cell;
        std::string error; // "" when the cell reads as its number
    };
    const std::vector<Case> cases = {
        {255, "255", ""},
        {255, "256", "not a palette index (0 ... 255)"},
        {255, "3000", "not a palette index (0 ... 255)"},
        {65535, "256", ""},
        {65535, "3000", ""},
        {65535, "65535", ""},
        {65535, "0", ""},
        {65535, "65536", "not a value (0 ... 65535)"},
        {65535, "4294967296", "not a value (0 ... 65535)"},
        {65535, "-1", "not a value (0 ... 65535)"},
        {65535, "1e3", "not a value (0 ... 65535)"},
    };
    for (const Case& c : cases) {
        for (const std::string column : {"fill", "outline", "xor", "or"}) {
            SCOPED_TRACE(column + " = " + c.cell + " of " + std::to_string(c.max));
            std::istringstream in("cx,cy,a,b,angle," + column + "\n# first\n1,2,3,4,5," + c.cell +
                                  "\n");
            EllipseListReader reader(in, "list.csv", false, c.max);
            ListEllipse e;
            try {
                ASSERT_TRUE(reader.Next(e));
                EXPECT_EQ(c.error, "");
                const auto value = column == "fill"      ? e.fill
                                   : column == "outline" ? e.outline
                                   : column == "xor"     ? e.xorOutline
                                                         : e.orFill;
                EXPECT_EQ(value, std::stoi(c.cell));
            } catch (const InputError& error) {
                EXPECT_EQ(error.what(), "list.csv:3: column '" + column + "': " + c.error);
            }
        }
    }
}

// Every malformed list stops at its first bad line, with the line number and the reason.
TEST(EllipseListReader, BadLines) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string h = Header;
    const std::vector<Case> cases = {
        {"", "'list.csv': empty list, no header line"},
        {"# only a comment\n\n", "'list.csv': empty list, no header line"},
        {"cx,cy,a,b,angle,fill,colour\n",
         "list.csv:1: unknown column 'colour' (the columns are cx, cy, a, b, angle, fill, "
         "outline, xor, or)"},
        {"cx,cy,a,b,angle,fill,\n", "list.csv:1: unknown column '' (the columns are cx, cy, a, "
                                    "b, angle, fill, outline, xor, or)"},
        {"CX,cy,a,b,angle,fill\n", "list.csv:1: unknown column 'CX' (the columns are cx, cy, "
                                   "a, b, angle, fill, outline, xor, or)"},
        {"cx,cy,a,b,angle,OR\n", "list.csv:1: unknown column 'OR' (the columns are cx, cy, "
                                 "a, b, angle, fill, outline, xor, or)"},
        {"cx,cy,a,b,angle,or,fill,or\n", "list.csv:1: column 'or' named twice"},
        {"cx,cy,a,b,angle,fill,cy\n", "list.csv:1: column 'cy' named twice"},
        {"\n#\ncx,cy,a,b,fill\n",
         "list.csv:3: no column 'angle' (cx, cy, a, b and angle are required)"},
        {"cx,cy,a,b,angle\n", "list.csv:1: none of the columns fill, outline, xor and or: "
                              "nothing would be drawn"},
        {"cx,\"cy,a,b,angle,fill\n", "list.csv:1: header: a quote is not closed"},
        {h + "1,2,3,x,5,6,7,8\n", "list.csv:2: column 'b': not a number"},
        {h + "1,2,3,4,5,6,7,8\n\n# fine so far\n1,2,3,,5,6,7,8\n", "list.csv:5: column 'b': empty"},
        {h + "1,2,3,4 5,5,6,7,8\n", "list.csv:2: column 'b': not a number"},
        {h + "1,2,3,4,0x5,6,7,8\n", "list.csv:2: column 'angle': not a number"},
        {h + "1,2,3,4,1;5,6,7,8\n", "list.csv:2: column 'angle': not a number"},
        {h + "1,2,3,4,1,5,6,7,8\n", "list.csv:2: 9 cells, the header names 8 columns"},
        {h + "1,2,3,4,5,6,7\n", "list.csv:2: 7 cells, the header names 8 columns"},
        {h + "1\n", "list.csv:2: 1 cell, the header names 8 columns"},
        {h + "nan,2,3,4,5,6,7,8\n", "list.csv:2: column 'cx': not a finite number"},
        {h + "1,-inf,3,4,5,6,7,8\n", "list.csv:2: column 'cy': not a finite number"},
        {h + "1,2,1e999,4,5,6,7,8\n", "list.csv:2: column 'a': out of range"},
        {h + "1,2,3,4,5,256,7,8\n", "list.csv:2: column 'fill': not a palette index (0 ... 255)"},
        {h + "1,2,3,4,5,6,-1,8\n", "list.csv:2: column 'outline': not a palette index (0 ... 255)"},
        {h + "1,2,3,4,5,6,7,2.0\n", "list.csv:2: column 'xor': not a palette index (0 ... 255)"},
        {h + "1,2,3,4,5,,,\n", "list.csv:2: no fill, outline, xor or 'or' to draw"},
        {"cx,cy,a,b,angle,fill,or\n1,2,3,4,5,,\n",
         "list.csv:2: no fill, outline, xor or 'or' to draw"},
        {h + "1,2,3,4,5,\"6\"x,7,8\n", "list.csv:2: text after a closing quote"},
        {h + "1,2,3,4,5,6\"\",7,8\n", "list.csv:2: a quote inside a cell"},
        {h + "1,2,3,4,5,6,7,\"8\n", "list.csv:2: a quote is not closed"},
        {h + std::string(300000, '1') + "\n", "list.csv:2: line longer than 262144 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        EXPECT_EQ(FirstError(c.text), c.message);
    }
}

// The reader holds one buffer, not the list: a list far longer than its buffer reads through,
// line numbers and all.
TEST(EllipseListReader, StreamsLongLists) {
    std::string text = Header;
    for (int i = 0; i < 50000; ++i) text += std::to_string(i) + ",2,3,4,5,6,7,8\n";
    text += "1,2,3,4,5,6,7,oops\n";
    EXPECT_EQ(FirstError(text), "list.csv:50002: column 'xor': not a palette index (0 ... 255)");
}

// A read that fails anywhere in the list stops it with the file's name and the OS error: never
// the end of a list cut short, whatever came before, even the read that would have found the
// end.
TEST(EllipseListReader, AFailingReadIsNeverTheEnd) {
    std::string text = Header;
    while (text.size() < MaxListLineBytes + 40000) // more than one buffer's worth
        text += std::to_string(text.size()) + ",2,3,4,5,6,7,8\n";
    int reads = 0;
    std::vector<double> centres;
    {
        FailingInput whole(text, 16384, 0);
        std::istream in(&whole);
        EllipseListReader reader(in, "list.csv", false);
        for (ListEllipse e; reader.Next(e);) centres.push_back(e.cx);
        reads = whole.Reads();
    }
    ASSERT_GT(reads, 3);
    for (const auto& [name, message] :
         {std::pair<std::string, std::string>{"list.csv",
                                              "'list.csv': read error: Input/output error"},
          std::pair<std::string, std::string>{std::string(StandardInputLabel),
                                              "<stdin>: read error: Input/output error"}}) {
        for (int failing = 1; failing <= reads; ++failing) {
            SCOPED_TRACE(failing);
            FailingInput failingInput(text, 16384, failing);
            std::istream in(&failingInput);
            EllipseListReader reader(in, name, false);
            std::size_t read = 0;
            try {
                for (ListEllipse e; reader.Next(e); ++read)
                    ASSERT_EQ(e.cx, centres.at(read)); // the list's own first lines
                ADD_FAILURE() << "the list ended after " << read << " lines";
            } catch (const InputError& e) {
                EXPECT_EQ(e.what(), message);
            }
        }
    }
}

// Input text reaches a message escaped, whole up to 40 characters and cut after them; a NUL
// does not cut the message.
TEST(EllipseListReader, MessagesEscapeWhatTheInputHolds) {
    using namespace std::string_literals;
    const std::string known = " (the columns are cx, cy, a, b, angle, fill, outline, xor, or)";
    struct Case {
        std::string text, name, message;
    };
    const std::vector<Case> cases = {
        {"cx,\x1b[2J\x1b]0;owned\a,cy\n", "list.csv",
         "list.csv:1: unknown column '\\x1b[2J\\x1b]0;owned\\x07'" + known},
        {"cx,col\0umn,cy\n"s, "list.csv", "list.csv:1: unknown column 'col\\0umn'" + known},
        {"cx,cy,a,b,angle,fill,\"fi\rll\"\n", "list.csv",
         "list.csv:1: unknown column 'fi\\rll'" + known},
        {"cx," + std::string(50, 'q') + "\n", "list.csv",
         "list.csv:1: unknown column '" + std::string(40, 'q') + "...'" + known},
        {"cx,cy,a,b,angle,fill,\xc3\xa9\xff\n", "list.csv",
         "list.csv:1: unknown column '\xc3\xa9\\xff'" + known},
        {Header + "1,2,3,x,5,6,7,8\n", "in\x1b[1m.csv",
         "in\\x1b[1m.csv:2: column 'b': not a number"},
        {"", "a\nb.csv", "'a\\nb.csv': empty list, no header line"},
        {"", std::string(StandardInputLabel), "<stdin>: empty list, no header line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(FirstError(c.text, c.name), c.message);
    }
}

// Reads text under rule: the width of each line, or the first refusal as the message.
struct RuleRead {
    std::vector<double> widths;
    std::string error;
};
RuleRead ReadUnder(ListRule rule, const std::string& text) {
    std::istringstream in(text);
    EllipseListReader reader(in, "list.csv", false, 255, rule);
    RuleRead read;
    try {
        for (ListEllipse e; reader.Next(e);) read.widths.push_back(e.width);
    } catch (const InputError& e) {
        read.error = e.what();
    }
    return read;
}

// The centre rule's width column: a ring's width, finite and 0 or more, an empty cell being the
// fill's boundary (0); anything else stops the list on its line, naming the column.
TEST(EllipseListReader, WidthColumnUnderTheCentreRule) {
    struct Case {
        std::string cell;
        double width; // when error is ""
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", 0, ""},
        {"0", 0, ""},
        {"\"\"", 0, ""},
        {"2.5", 2.5, ""},
        {" 1e-300 ", 1e-300, ""},
        {"+3", 3, ""},
        {"-0", 0, ""},
        {"2097152", 2097152, ""}, // beyond any semi-axis: the drawing judges the ring
        {"-1", 0, "negative; give 0 (the fill's boundary) or a ring's width above 0"},
        {"-1e-300", 0, "negative; give 0 (the fill's boundary) or a ring's width above 0"},
        {"inf", 0, "not a finite number"},
        {"nan", 0, "not a finite number"},
        {"1e999", 0, "out of range"},
        {"two", 0, "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const RuleRead read =
            ReadUnder(ListRule::Centres, "cx,width,cy,a,b,angle,outline\n1.5,,2,3,0,0,9\n1," +
                                             c.cell + ",2,3,4,5,6\n");
        if (c.error.empty()) {
            ASSERT_EQ(read.error, "");
            ASSERT_EQ(read.widths.size(), 2u);
            EXPECT_EQ(read.widths[0], 0);
            EXPECT_EQ(read.widths[1], c.width);
            EXPECT_FALSE(std::signbit(read.widths[1]));
        } else {
            EXPECT_EQ(read.error, "list.csv:3: column 'width': " + c.error);
        }
    }
}

// The trace draws no rings: a list that asks for them is refused at its header, even with no
// line after it, rather than drawn without them. Each rule names its own columns.
TEST(EllipseListReader, WidthColumnBelongsToTheCentreRule) {
    const std::string refusal = "list.csv:2: column 'width': rings are drawn by the centre rule "
                                "alone (draw --rule centres)";
    EXPECT_EQ(ReadUnder(ListRule::Trace, "# rings\ncx,cy,a,b,angle,outline,width\n").error,
              refusal);
    EXPECT_EQ(ReadUnder(ListRule::Trace, "\ncx,cy,a,b,angle,\"width\",xor\n1,2,3,4,5,,6\n").error,
              refusal);
    EXPECT_EQ(ReadUnder(ListRule::Trace, "cx,cy,a,b,angle,fill,size\n").error,
              "list.csv:1: unknown column 'size' (the columns are cx, cy, a, b, angle, fill, "
              "outline, xor, or)");
    EXPECT_EQ(ReadUnder(ListRule::Centres, "cx,cy,a,b,angle,fill,size\n").error,
              "list.csv:1: unknown column 'size' (the columns are cx, cy, a, b, angle, fill, "
              "outline, xor, or, width)");
    EXPECT_EQ(ReadUnder(ListRule::Centres, "cx,cy,a,b,angle,fill,width,width\n").error,
              "list.csv:1: column 'width' named twice");
    // Without the column every line's width is 0, and a width alone draws nothing.
    const RuleRead plain = ReadUnder(ListRule::Centres, "cx,cy,a,b,angle,fill\n0.25,1,0,0,0,3\n");
    EXPECT_EQ(plain.error, "");
    EXPECT_EQ(plain.widths, std::vector<double>{0});
    EXPECT_EQ(ReadUnder(ListRule::Centres, "cx,cy,a,b,angle,fill,width\n1,2,3,4,5,,2\n").error,
              "list.csv:2: no fill, outline, xor or 'or' to draw");
}

// The limit is on a line's bytes without its line break: MaxListLineBytes of them read, one
// more is refused, whether the line ends in LF, in CR LF or the list ends with it, and wherever
// in the buffer the line starts.
TEST(EllipseListReader, LineLimitOnBothSides) {
    // A line of exactly n bytes that reads as an ellipse whose cx is 1.
    const auto line = [](std::size_t n) {
        const std::string cells = "1,2,3,4,5,6,7,8";
        return std::string(n - cells.size(), ' ') + cells;
    };
    std::string manyLines;
    while (manyLines.size() < 100001) manyLines += "# a comment to move the long line along\n";
    const std::string refusal = "line longer than " + std::to_string(MaxListLineBytes) + " bytes";
    for (const std::string& before : {Header, Header + manyLines, "\xEF\xBB\xBF" + Header}) {
        const auto lineNumber = std::to_string(std::count(before.begin(), before.end(), '\n') + 1);
        for (const std::string lineBreak : {"\n", "\r\n", ""}) {
            for (const std::size_t n : {MaxListLineBytes - 1, MaxListLineBytes,
                                        MaxListLineBytes + 1, MaxListLineBytes + 2}) {
                SCOPED_TRACE(std::to_string(n) + (lineBreak == "\r\n" ? " CR LF" : " LF") +
                             " after " + std::to_string(before.size()));
                const std::string next = lineBreak.empty() ? "" : "9,2,3,4,5,6,7,8" + lineBreak;
                const std::string text = before + line(n) + lineBreak + next;
                if (n <= MaxListLineBytes) {
                    const auto all = ReadAll(text);
                    ASSERT_EQ(all.size(), lineBreak.empty() ? 1u : 2u);
                    EXPECT_EQ(all[0].cx, 1);
                    if (!lineBreak.empty()) {
                        EXPECT_EQ(all[1].cx, 9);
                    }
                } else {
                    EXPECT_EQ(FirstError(text), "list.csv:" + lineNumber + ": " + refusal);
                }
            }
        }
    }
}

} // namespace
