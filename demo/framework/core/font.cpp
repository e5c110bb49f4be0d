/*
 * Holds a font's properties and a GDI font handle that is made from them only when Handle is
 * called. Changing a property that the handle depends on drops it, and the next Handle call builds
 * a new one. SetHandle goes the other way: it takes over a given font and reads the properties
 * from it.
 */
#include "framework/core/graphics.h"

#include <cmath>
#include <cstring>

namespace {
// Rounds a * b / c to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    // The product is formed in double, so it cannot overflow int.
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}
} // namespace

TFont::TFont()
    : name_("MS Sans Serif"), height_(-11), charset_(DEFAULT_CHARSET), color_(clWindowText) {}

TFont::~TFont() {
    ReleaseHandle();
}

void TFont::SetName(const std::string& name) {
    name_ = name;
    PropertyChanged(true);
}

void TFont::SetHeight(int height) {
    height_ = height;
    PropertyChanged(true);
}

int TFont::Size() const {
    // Negative heights give positive sizes. At 96 pixels per inch, height -11 gives 8.25, rounded
    // to 8, and SetSize(8) gives 10.67, rounded back to height -11.
    return -MulDiv(height_, 72, ScreenPixelsPerInch);
}

void TFont::SetSize(int points) {
    SetHeight(-MulDiv(points, ScreenPixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles style) {
    style_ = style;
    PropertyChanged(true);
}

void TFont::SetCharset(BYTE charset) {
    charset_ = charset;
    PropertyChanged(true);
}

void TFont::SetColor(TColor color) {
    color_ = color;
    // The colour is not part of LOGFONTA, so the handle stays usable.
    PropertyChanged(false);
}

HFONT TFont::Handle() {
    if (handle_ == nullptr) {
        LOGFONTA lf{};
        lf.lfHeight = height_;
        lf.lfWeight = style_.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = style_.Contains(TFontStyle::fsItalic) ? 1 : 0;
        lf.lfUnderline = style_.Contains(TFontStyle::fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = style_.Contains(TFontStyle::fsStrikeOut) ? 1 : 0;
        lf.lfCharSet = charset_;
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = DEFAULT_PITCH;
        // copy adds no terminator; the zeroed lf and the limit of LF_FACESIZE - 1 provide it, and
        // longer names are cut.
        name_.copy(lf.lfFaceName, LF_FACESIZE - 1);
        handle_ = CreateFontIndirectA(&lf);
        if (handle_ == nullptr) throw EOutOfResources();
    }
    return handle_;
}

void TFont::SetHandle(HFONT handle) {
    // Going on with the same handle would delete the font that is to be kept.
    if (handle == handle_) return;
    LOGFONTA lf{};
    // Tested before the old handle is released, so a failure changes nothing. A palette handle
    // fails too, because GetObjectA returns a different size for it.
    if (handle != nullptr && GetObjectA(handle, sizeof lf, &lf) != sizeof lf)
        throw EInvalidGraphicOperation("Invalid font handle");
    ReleaseHandle();
    // The font now owns the handle. With null the properties stay, and Handle builds a font from
    // them when next asked.
    handle_ = handle;
    if (handle != nullptr) {
        // The properties describe the font that is now in use.
        name_.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
        height_ = lf.lfHeight;
        TFontStyles style;
        // Weights above FW_BOLD also count as bold, so a handle rebuilt later has exactly FW_BOLD.
        if (lf.lfWeight >= FW_BOLD) style.Include(TFontStyle::fsBold);
        if (lf.lfItalic != 0) style.Include(TFontStyle::fsItalic);
        if (lf.lfUnderline != 0) style.Include(TFontStyle::fsUnderline);
        if (lf.lfStrikeOut != 0) style.Include(TFontStyle::fsStrikeOut);
        style_ = style;
        charset_ = lf.lfCharSet;
    }
    if (OnChange) OnChange(this);
}

void TFont::PropertyChanged(bool dropsHandle) {
    if (dropsHandle) ReleaseHandle();
    if (OnChange) OnChange(this);
}

void TFont::ReleaseHandle() {
    if (handle_ != nullptr) DeleteObject(handle_);
    handle_ = nullptr;
}
