/*
 * Drives LoadForm with descriptions held in strings and looks at the form afterwards. The test
 * form brings two tables, its published members and a property table extended with Mood, and Load
 * passes both along with the source name TTESTFORM. One test follows a good description into
 * properties, components, fields and an event; another clears a field; the parameterised ones
 * expect an EFormError with a given line and wording.
 */
#include "framework/core/image.h"
#include "framework/core/standard_classes.h"
#include "framework/core/stdctrls.h"
#include "framework/widgets/form/form_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A picture-less control known to the test form only, not to the class registry.
class TGauge : public TControl {
public:
    using TControl::TControl;
    std::string ClassName() const override { return "TGauge"; }
};

class TTestForm : public TWinControl {
public:
    using TWinControl::TWinControl;
    std::string ClassName() const override { return "TTestForm"; }

    // Null at first, so a non-null value after loading shows that the loader stored it.
    TButton* Button1 = nullptr;
    TImage* Picture = nullptr;
    TGauge* Gauge = nullptr;
    TObject* lastSender = nullptr;
    int clicks = 0;
    int Mood = 0;

    void Button1Click(TObject* sender) {
        lastSender = sender;
        ++clicks;
    }

    // Built on first use and shared by the tests. TGauge is listed through Class because the
    // registry does not know it; TButton and TImage need no entry.
    static const PublishedMembers& Published() {
        static const auto table = PublishedOf<TTestForm>()
                                      .Class<TGauge>("TGauge")
                                      .Field("Button1", &TTestForm::Button1)
                                      .Field("Picture", &TTestForm::Picture)
                                      .Field("Gauge", &TTestForm::Gauge)
                                      .Handler("Button1Click", &TTestForm::Button1Click);
        return table;
    }
};

const PropertyTable& TestProperties() {
    static const PropertyTable table = [] {
        // A copy of the ordinary form properties, so adding Mood leaves the original table alone.
        PropertyTable t = FormProperties();
        t.Add<TTestForm>("Mood", [](TTestForm& f, const PropertyValue& v) {
            // Enum yields the position in the list: mdCalm is 0, mdCross is 1.
            f.Mood = v.Enum({"mdCalm", "mdCross"});
        });
        return t;
    }();
    return table;
}

void Load(TTestForm& form, const std::string& text) {
    // Called for each load, so that a test can run alone or in another order.
    RegisterStandardClasses();
    LoadForm(form, TTestForm::Published(), text, "TTESTFORM", TestProperties());
}

// The description writes button1click, which differs in case from the published handler and still
// binds. Spare matches no field and is made all the same.
TEST(FormLoader, MakesPlacesAndBindsTheDescribedComponents) {
    TTestForm form(nullptr);
    Load(form, R"(object Main: TTestForm
  Left = 192
  Width = 417
  Mood = mdCross
  object Picture: TImage
    Left = 8
    Top = 8
  end
  object Button1: TButton
    Left = 170
    Top = 416
    Caption = '&Test'
    TabOrder = 3
    OnClick = button1click
  end
  object Gauge: TGauge
    Visible = False
  end
  object Spare: TButton
  end
end
)");
    EXPECT_EQ(form.Name(), "Main");
    EXPECT_EQ(form.Left(), 192);
    EXPECT_EQ(form.Width(), 417);
    EXPECT_EQ(form.Mood, 1);

    // Picture, Button1, Gauge and Spare make four. ASSERT ends the test here if a pointer is null,
    // before the lines below follow it.
    ASSERT_EQ(form.ComponentCount(), 4);
    ASSERT_NE(form.Picture, nullptr);
    ASSERT_NE(form.Button1, nullptr);
    ASSERT_NE(form.Gauge, nullptr);
    EXPECT_EQ(form.Picture->Owner(), &form);
    EXPECT_EQ(form.Picture->Parent(), &form);
    EXPECT_EQ(form.Picture->Left(), 8);
    EXPECT_EQ(form.Picture->Width(), 105); // the class's own default stays
    EXPECT_EQ(form.Button1->Name(), "Button1");
    EXPECT_EQ(form.Button1->Caption(), "&Test");
    EXPECT_EQ(form.Button1->TabOrder(), 3);
    EXPECT_EQ(form.Button1->Left(), 170);
    EXPECT_EQ(form.Button1->Top(), 416);
    EXPECT_FALSE(form.Gauge->Visible());
    EXPECT_EQ(form.ControlCount(), 4);
    EXPECT_NE(form.FindComponent("Spare"), nullptr);

    // Runs the bound handler, which receives the button as sender, not the form.
    form.Button1->Click();
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.lastSender, form.Button1);
}

TEST(FormLoader, ClearedFieldFollowsItsComponent) {
    TTestForm form(nullptr);
    Load(form, "object Main: TTestForm\n object Button1: TButton\n end\nend\n");
    ASSERT_NE(form.Button1, nullptr);
    TButton* button = form.Button1;
    // The field is a plain pointer that does not notice a deletion, so it is cleared first; the
    // button is then deleted by hand and leaves the form's component list.
    TTestForm::Published().ClearFields(form, button);
    EXPECT_EQ(form.Button1, nullptr);
    delete button;
    EXPECT_EQ(form.ComponentCount(), 0);
}

// One faulty description. The name becomes the test's suffix, so it must be unique and
// alphanumeric; line counts from 1; message is a part of the expected text.
struct BadDescription {
    const char* name;
    const char* text;
    int line;
    const char* message;
};

class FormLoaderErrors : public testing::TestWithParam<BadDescription> {};

TEST_P(FormLoaderErrors, NameWhatAndWhere) {
    const BadDescription& d = GetParam();
    TTestForm form(nullptr);
    try {
        Load(form, d.text);
        FAIL() << "accepted";
    } catch (const EFormError& e) {
        EXPECT_EQ(e.Line(), d.line) << e.Message();
        const std::string prefix = "TTESTFORM, line " + std::to_string(d.line) + ": ";
        // This search can match only at index 0, so the result is 0 just when the message begins
        // with the prefix.
        EXPECT_EQ(e.Message().rfind(prefix, 0), 0u) << e.Message();
        EXPECT_NE(e.Message().find(d.message), std::string::npos) << e.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormLoaderErrors,
    testing::Values(
        BadDescription{"UnknownClass", "object F: TTestForm\n\n  object B: TKnob\n  end\nend", 3,
                       "unknown class TKnob of component B"},
        BadDescription{"UnknownRootProperty", "object F: TTestForm\n  Colour = 3\nend", 2,
                       "unknown property Colour of F (TTestForm)"},
        BadDescription{"UnknownChildProperty",
                       "object F: TTestForm\n object Button1: TButton\n  OnDblClick = "
                       "Button1Click\n end\nend",
                       3, "unknown property OnDblClick of Button1 (TButton)"},
        BadDescription{"UnknownHandler",
                       "object F: TTestForm\n object Button1: TButton\n  OnClick = Button2Click\n "
                       "end\nend",
                       3, "unknown handler Button2Click (TTestForm has no such method)"},
        BadDescription{"HandlerNotAName",
                       "object F: TTestForm\n object Button1: TButton\n  OnClick = 'x'\n end\nend",
                       3, "expected a handler name, found 'x'"},
        BadDescription{"WrongKind", "object F: TTestForm\n  Left = 'wide'\nend", 2,
                       "property Left of F (TTestForm): expected an integer, found 'wide'"},
        BadDescription{"OutOfRange", "object F: TTestForm\n  Left = 4294967296\nend", 2,
                       "integer out of range: 4294967296"},
        BadDescription{"NotAnEnumValue", "object F: TTestForm\n  Mood = mdGlum\nend", 2,
                       "expected one of mdCalm, mdCross, found mdGlum"},
        BadDescription{"NotABoolean", "object F: TTestForm\n  Visible = 1\nend", 2,
                       "expected one of False, True, found 1"},
        BadDescription{"DuplicateName",
                       "object F: TTestForm\n object B: TButton\n end\n object b: TImage\n "
                       "end\nend",
                       4, "a component named b already exists"},
        BadDescription{"FieldOfAnotherClass",
                       "object F: TTestForm\n object Button1: TImage\n end\nend", 2,
                       "Button1 (TImage) does not fit the field Button1 of TTestForm"},
        BadDescription{"AnotherFormClass", "object F: TOtherForm\nend", 1,
                       "the description is of class TOtherForm, the form is a TTestForm"},
        BadDescription{"ControlInAControl",
                       "object F: TTestForm\n object P: TImage\n  object B: TButton\n  end\n "
                       "end\nend",
                       3, "control B cannot be placed in P (TImage), which holds no controls"},
        BadDescription{"Malformed", "object F: TTestForm\n  Left 3\nend", 2,
                       "expected '=' after the property name Left"}),
    [](const testing::TestParamInfo<BadDescription>& p) { return p.param.name; });

} // namespace
