/*
 * Checks that a font object and its GDI handle stay in step. The handle is built lazily from the
 * properties, can be replaced by one from outside, and is discarded when a property that belongs
 * to it changes. Rotation serves as the marker: the properties tested here cannot express an
 * angle, so a rotated handle must have come from outside and an unrotated one was built anew.
 */
#include "framework/core/graphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

LOGFONTA Describe(HFONT h) {
    LOGFONTA lf{};
    // 60 is the full size of LOGFONTA, 28 bytes of fields and a 32-byte face name; a dead handle
    // would give 0 and fail here.
    EXPECT_EQ(GetObjectA(h, 60, &lf), 60);
    return lf;
}

// Makes a second, independent font. The caller must hand it to a TFont or delete it, or the live
// count stays one too high. Angles are in tenths of a degree, so 450 is 45 degrees.
HFONT RotatedCopy(HFONT h, int angle) {
    LOGFONTA lf = Describe(h);
    lf.lfEscapement = angle;
    lf.lfOrientation = angle;
    return CreateFontIndirectA(&lf);
}

TEST(Font, HandleIsBuiltFromThePropertiesOnFirstRead) {
    TFont font;
    font.SetName("Courier");
    font.SetHeight(-16);
    font.SetStyle({TFontStyle::fsBold, TFontStyle::fsUnderline});
    font.SetCharset(ANSI_CHARSET);
    EXPECT_FALSE(font.HandleAllocated());

    HFONT h = font.Handle();
    EXPECT_EQ(font.Handle(), h);
    LOGFONTA lf = Describe(h);
    EXPECT_STREQ(lf.lfFaceName, "Courier");
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfOutPrecision, OUT_DEFAULT_PRECIS);
}

TEST(Font, SizeAndHeightConvertAtScreenResolution) {
    TFont font;
    // At 96 pixels per inch and 72 points per inch, 8 points are 10.67 pixels, rounded to 11, and
    // 12 points are exactly 16. Going back, 11 pixels are 8.25 points, which gives 8. The negative
    // sign marks a character height without internal leading.
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Size(), 8);
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -16);
    EXPECT_EQ(font.Size(), 12);
}

TEST(Font, TakesOverAHandleAndDeletesTheOneBefore) {
    // Counted relative to this value, because other fonts may be alive in the process.
    const int live = LiveFontCount();
    {
        TFont font;
        font.SetName("Arial");
        HFONT first = font.Handle();
        HFONT rotated = RotatedCopy(first, 450);
        font.SetHandle(rotated);
        EXPECT_FALSE(IsFont(ToGdiObject(first)));
        EXPECT_EQ(font.Handle(), rotated);
        EXPECT_EQ(font.Name(), "Arial");
        // Two fonts were made but the first is deleted, so one more than at the start remains.
        EXPECT_EQ(LiveFontCount(), live + 1);
    }
    EXPECT_EQ(LiveFontCount(), live);
}

TEST(Font, RefusesAHandleThatIsNoLiveFont) {
    TFont font;
    HFONT h = font.Handle();
    HFONT gone = RotatedCopy(h, 900);
    DeleteObject(gone);
    EXPECT_THROW(font.SetHandle(gone), EInvalidGraphicOperation);
    // The refused call changes nothing: the old handle is still held and still alive.
    EXPECT_EQ(font.Handle(), h);
    EXPECT_TRUE(IsFont(ToGdiObject(h)));
}

struct PropertyChange {
    const char* what;
    std::function<void(TFont&)> apply;
};

class FontPropertyChange : public testing::TestWithParam<PropertyChange> {};

TEST_P(FontPropertyChange, BuildsAnUnrotatedHandleAnew) {
    TFont font;
    font.SetName("Times");
    HFONT rotated = RotatedCopy(font.Handle(), 900);
    font.SetHandle(rotated);
    int changes = 0;
    // Set after SetHandle, so the count covers the property change alone.
    font.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &font);
        ++changes;
    };

    GetParam().apply(font);
    EXPECT_EQ(changes, 1);
    // Checked before Handle is read again: the change itself deletes the old font, and the new one
    // is built on the next read.
    EXPECT_FALSE(IsFont(ToGdiObject(rotated)));
    LOGFONTA lf = Describe(font.Handle());
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfOrientation, 0);
}

// The last argument names the cases after the property; gtest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(
    Properties, FontPropertyChange,
    testing::Values(PropertyChange{"Name", [](TFont& f) { f.SetName("Courier"); }},
                    PropertyChange{"Height", [](TFont& f) { f.SetHeight(-20); }},
                    PropertyChange{"Size", [](TFont& f) { f.SetSize(10); }},
                    PropertyChange{"Style", [](TFont& f) { f.SetStyle({TFontStyle::fsItalic}); }},
                    PropertyChange{"Charset", [](TFont& f) { f.SetCharset(ANSI_CHARSET); }}),
    [](const testing::TestParamInfo<PropertyChange>& p) { return p.param.what; });

TEST(Font, ColourIsNoPartOfTheHandle) {
    TFont font;
    HFONT h = font.Handle();
    font.SetColor(clBlack);
    EXPECT_EQ(font.Handle(), h);
    EXPECT_EQ(font.Color(), clBlack);
}

} // namespace
