#include "list/ellipse_list_reader.h"

#include <gtest/gtest.h>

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
std::string FirstError(const std::string& text) {
    try {
        ReadAll(text);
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
         "outline, xor)"},
        {"cx,cy,a,b,angle,fill,\n", "list.csv:1: unknown column '' (the columns are cx, cy, a, "
                                    "b, angle, fill, outline, xor)"},
        {"CX,cy,a,b,angle,fill\n", "list.csv:1: unknown column 'CX' (the columns are cx, cy, "
                                   "a, b, angle, fill, outline, xor)"},
        {"cx,cy,a,b,angle,fill,cy\n", "list.csv:1: column 'cy' named twice"},
        {"\n#\ncx,cy,a,b,fill\n",
         "list.csv:3: no column 'angle' (cx, cy, a, b and angle are required)"},
        {"cx,cy,a,b,angle\n", "list.csv:1: none of the columns fill, outline and xor: nothing "
                              "would be drawn"},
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
        {h + "1,2,3,4,5,,,\n", "list.csv:2: no fill, outline or xor to draw"},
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

} // namespace
