// A list line as an item of the library's DrawList, under either rule: what each rule takes
// from the line, and that every refusal comes from the conversion, where the line is known.
#include "list/list_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

ListEllipse Line(double cx, double cy, double a, double b, double width = 0) {
    ListEllipse line{cx, cy, a, b, 0.75, 3, 200, 9};
    line.orFill = 4;
    line.width = width;
    return line;
}

TEST(ListItems, EachRuleTakesTheLineItsWay) {
    const auto trace = TraceItem<std::uint8_t>(Line(2.5, -3.5, 4, 0.5));
    EXPECT_EQ(trace.ellipse.cx, 2); // ties to even
    EXPECT_EQ(trace.ellipse.cy, -4);
    EXPECT_EQ(trace.ellipse.b, 0.5);
    EXPECT_EQ(trace.ellipse.angle, 0.75);
    ASSERT_TRUE(trace.paint.outline && trace.paint.orFill && trace.paint.xorOutline);
    EXPECT_EQ(trace.paint.outline->values[0], 200);
    EXPECT_EQ(trace.paint.orFill->values[0], 4);

    const auto centre = CentreItem<std::uint16_t>(Line(2.5, -3.375, 0, 7, 1.25));
    EXPECT_EQ(centre.ellipse.cx, 2.5);
    EXPECT_EQ(centre.ellipse.cy, -3.375);
    EXPECT_EQ(centre.ellipse.a, 0);
    EXPECT_EQ(centre.width, 1.25);
    ASSERT_TRUE(centre.paint.fill && centre.paint.xorOutline);
    EXPECT_EQ(centre.paint.fill->values[0], 3);
    EXPECT_EQ(centre.paint.xorOutline->values[0], 9);
}

// The conversion refuses what drawing the item would refuse, with the messages of the drawing
// functions; a line made in code (not read) may hold what the reader never hands out.
TEST(ListItems, RefusalsBeforeAnyDrawing) {
    struct Case {
        bool centres;
        ListEllipse line;
        std::string message; // the start of it
    };
    ListEllipse wide = Line(1, 1, 2, 2);
    wide.fill = 300;
    ListEllipse noOutlines = Line(1, 1, 1048576, 2, 2);
    noOutlines.outline.reset();
    noOutlines.xorOutline.reset();
    const std::vector<Case> cases = {
        {false, Line(1, 1, 0.25, 2), "ovantra::Draw: ellipse.a is 0.25"},
        {false, Line(1, 1, 2, 2, 3), "width is 3; the trace draws no rings"},
        {false, Line(2147483647.5, 1, 2, 2), "cx is 2147483647.5, beyond the int32 range"},
        {false, wide, "fill is 300, beyond 255"},
        {true, wide, "fill is 300, beyond 255"},
        {true, Line(1, 1, -0.5, 2), "ovantra::Draw: ellipse.a is -0.5"},
        {true, Line(1, 1, 2, 2, -1), "width is -1; it must be finite"},
        {true, Line(1, 1, 2, 2, std::nan("")), "width is nan; it must be finite"},
        {true, Line(-2147483648.0, 1, 2, 2), "ovantra::Draw: ellipse.cx"},
        {true, Line(1, 1, 1048576, 2, 2), "ovantra::Ring: width is 2"},
        {true, noOutlines, "ovantra::Ring: width is 2"}, // as DrawList refuses it
        {true, Line(1, 1, 0, 0, 0), ""},
        {true, Line(0.5, 1e9 + 0.25, 2, 1048576, 1e-300), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string refusal;
        try {
            if (c.centres)
                CentreItem<std::uint8_t>(c.line);
            else
                TraceItem<std::uint8_t>(c.line);
        } catch (const ovantra::Error& e) {
            refusal = e.what();
        }
        if (c.message.empty())
            EXPECT_EQ(refusal, "");
        else
            EXPECT_TRUE(refusal.starts_with(c.message)) << refusal;
    }
    EXPECT_NO_THROW(CentreItem<std::uint16_t>(wide)); // 300 fits 16 bits
}

} // namespace
