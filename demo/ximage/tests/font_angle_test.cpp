/*
 * Checks that SetFontAngle turns a canvas font by replacing its handle, and that the font object
 * stays in charge of that handle. The angle lives only in the handle: the next property change
 * builds a fresh, unrotated one. Descriptions are read back through GetObjectA and compared field
 * by field or as a whole.
 */
#include "ximage/ximage3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

LOGFONTA Describe(HFONT h) {
    // 60 is the full size of LOGFONTA: 28 bytes of numbers and flags plus 32 for the face name.
    LOGFONTA lf{};
    EXPECT_EQ(GetObjectA(h, 60, &lf), 60);
    return lf;
}

class SetFontAngle : public testing::Test {
protected:
    void SetUp() override {
        font = canvas.Font();
        font->SetName("Arial");
        font->SetHeight(-13);
        font->SetStyle({TFontStyle::fsItalic});
    }
    // Made without bitmaps, since rotating a font needs only the canvas.
    TXImage3 xmg{nullptr, 0};
    TCanvas canvas;
    TFont* font = nullptr;
};

TEST_F(SetFontAngle, RotatesTheFontAndKeepsTheRestOfItsDescription) {
    const LOGFONTA before = Describe(font->Handle());
    const int fonts = LiveFontCount();
    xmg.SetFontAngle(&canvas, 900);
    EXPECT_EQ(LiveFontCount(), fonts); // the font deleted the handle it replaced

    LOGFONTA after = Describe(font->Handle());
    EXPECT_EQ(after.lfEscapement, 900);
    EXPECT_EQ(after.lfOrientation, 900);
    EXPECT_EQ(after.lfOutPrecision, OUT_TT_ONLY_PRECIS);
    // The three fields that may differ are set back, so the byte comparison shows that nothing
    // else changed.
    after.lfEscapement = before.lfEscapement;
    after.lfOrientation = before.lfOrientation;
    after.lfOutPrecision = before.lfOutPrecision;
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
    EXPECT_EQ(font->Name(), "Arial");

    xmg.SetFontAngle(&canvas, -450); // rotating a rotated font
    EXPECT_EQ(Describe(font->Handle()).lfEscapement, -450);
}

TEST_F(SetFontAngle, APropertyChangeGivesAnUnrotatedFontAgain) {
    const std::function<void(TFont&)> changes[] = {
        [](TFont& f) { f.SetName("Courier"); },
        [](TFont& f) { f.SetSize(14); },
        [](TFont& f) { f.SetStyle({TFontStyle::fsBold}); },
    };
    for (const auto& change : changes) {
        xmg.SetFontAngle(&canvas, 900);
        change(*font);
        const LOGFONTA lf = Describe(font->Handle());
        EXPECT_EQ(lf.lfEscapement, 0);
        EXPECT_EQ(lf.lfOrientation, 0);
        EXPECT_EQ(lf.lfOutPrecision, OUT_DEFAULT_PRECIS);
    }
    // The name set by the first change has survived the later changes and rotations.
    EXPECT_STREQ(Describe(font->Handle()).lfFaceName, "Courier");
}

TEST_F(SetFontAngle, ANullCanvasIsAnError) {
    EXPECT_THROW(xmg.SetFontAngle(nullptr, 900), EInvalidGraphicOperation);
}

} // namespace
