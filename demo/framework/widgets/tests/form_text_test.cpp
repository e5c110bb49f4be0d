/*
 * Feeds strings to ParseFormText and checks the tree it returns or the error it throws. A sample
 * with nested objects and the four kinds of value is compared piece by piece, two smaller tests
 * cover letter case, line ends and the integer range, and a table of malformed texts pins down the
 * line and wording of each error.
 */
#include "framework/widgets/form/form_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const Sample = R"(object Form1: TForm1
  Left = 192
  Font.Height = -11
  Caption = 'It''s'#13'ok'
  BorderIcons = [biSystemMenu, biMinimize]
  Font.Style = []
  OnCreate = FormCreate // bound by name
  object Panel: TPanel
    object Button1: TButton
      Caption = '&Test'
    end
  end
  object xmg: TXImage3
  end
end
)";

TEST(FormText, ReadsObjectsPropertiesAndValuesWithTheirLines) {
    const FormObject form = ParseFormText(Sample, "TFORM1");
    EXPECT_EQ(form.name, "Form1");
    EXPECT_EQ(form.className, "TForm1");
    EXPECT_EQ(form.line, 1);
    ASSERT_EQ(form.properties.size(), 6u);

    const FormProperty& left = form.properties[0];
    EXPECT_EQ(left.name, "Left");
    EXPECT_EQ(left.line, 2);
    EXPECT_EQ(left.value.kind, FormValue::Kind::Integer);
    EXPECT_EQ(left.value.integer, 192);

    EXPECT_EQ(form.properties[1].name, "Font.Height");
    EXPECT_EQ(form.properties[1].value.integer, -11);

    const FormValue& caption = form.properties[2].value;
    EXPECT_EQ(caption.kind, FormValue::Kind::String);
    // The piece 'It''s' gives It's, #13 a carriage return and 'ok' the rest, joined into one
    // string.
    EXPECT_EQ(caption.text, "It's\rok");

    const FormValue& icons = form.properties[3].value;
    EXPECT_EQ(icons.kind, FormValue::Kind::Set);
    EXPECT_EQ(icons.items, (std::vector<std::string>{"biSystemMenu", "biMinimize"}));
    EXPECT_EQ(icons.Describe(), "[biSystemMenu, biMinimize]");
    // An empty pair of brackets is a valid set with no items.
    EXPECT_TRUE(form.properties[4].value.items.empty());

    EXPECT_EQ(form.properties[5].value.kind, FormValue::Kind::Identifier);
    EXPECT_EQ(form.properties[5].value.text, "FormCreate");

    ASSERT_EQ(form.children.size(), 2u);
    const FormObject& panel = form.children[0];
    EXPECT_EQ(panel.className, "TPanel");
    ASSERT_EQ(panel.children.size(), 1u);
    EXPECT_EQ(panel.children[0].name, "Button1");
    EXPECT_EQ(panel.children[0].line, 9);
    EXPECT_EQ(panel.children[0].properties[0].value.text, "&Test");
    EXPECT_EQ(form.children[1].name, "xmg");
    EXPECT_EQ(form.children[1].line, 13);
}

TEST(FormText, KeywordsIgnoreCaseAndLineEndsMayBeCrLf) {
    const FormObject form = ParseFormText("OBJECT a: TA\r\n  x = 1\r\nEnd\r\n", "T");
    EXPECT_EQ(form.name, "a");
    ASSERT_EQ(form.properties.size(), 1u);
    EXPECT_EQ(form.properties[0].line, 2);
}

// The lowest value has a magnitude one above INT64_MAX, so reading its digits as a positive 64-bit
// integer and negating afterwards would overflow.
TEST(FormText, IntegerLimits) {
    const FormObject form = ParseFormText(
        "object a: TA\n x = -9223372036854775808\n y = +9223372036854775807\nend", "T");
    EXPECT_EQ(form.properties[0].value.integer, INT64_MIN);
    EXPECT_EQ(form.properties[1].value.integer, INT64_MAX);
}

struct Malformed {
    const char* text;
    int line;
    const char* message; // part of the message after "T, line N: "
};

class FormTextErrors : public testing::TestWithParam<Malformed> {};

TEST_P(FormTextErrors, NameTheSourceTheLineAndTheFault) {
    const Malformed& m = GetParam();
    try {
        ParseFormText(m.text, "TFORM1");
        // FAIL returns from the test rather than throwing, so the catch below sees only what the
        // parser throws.
        FAIL() << "accepted: " << m.text;
    } catch (const EFormError& e) {
        EXPECT_EQ(e.Line(), m.line);
        const std::string prefix = "TFORM1, line " + std::to_string(m.line) + ": ";
        EXPECT_EQ(e.Message().rfind(prefix, 0), 0u) << e.Message();
        EXPECT_NE(e.Message().find(m.message), std::string::npos) << e.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormTextErrors,
    testing::Values(
        Malformed{"", 1, "expected 'object', found the end of the text"},
        Malformed{"thing a: TA\nend", 1, "expected 'object', found thing"},
        Malformed{"object a TA\nend", 1, "expected ':' after the component name a"},
        Malformed{"object a:\n  x = 1\nend", 1, "the class name of a on the same line"},
        Malformed{"object a: TA\n  x = 1\n", 3, "missing 'end' of object a (line 1)"},
        Malformed{"object a: TA\n  x 1\nend", 2, "expected '=' after the property name x"},
        Malformed{"object a: TA\n  x =\n  y = 2\nend", 2, "missing value of property x"},
        Malformed{"object a: TA\n  x = 'abc\nend", 2, "unterminated string"},
        Malformed{"object a: TA\n  x = 12ab\nend", 2, "malformed number '12a'"},
        Malformed{"object a: TA\n  x = 99999999999999999999\nend", 2, "number out of range"},
        Malformed{"object a: TA\n  x = [a, 1]\nend", 2, "a set element of x"},
        Malformed{"object a: TA\n  x = [a b]\nend", 2, "expected ']' after the set elements"},
        Malformed{"object a: TA\n  x = #300\nend", 2, "malformed character code"},
        Malformed{"object a: TA\n\n  x = $1\nend", 3, "unexpected character '$'"},
        Malformed{"object a: TA\n  Font. = 1\nend", 2, "a property name after '.'"},
        Malformed{"object a: TA\nend\nobject b: TB\nend", 3, "unexpected object after the end"}));

} // namespace
