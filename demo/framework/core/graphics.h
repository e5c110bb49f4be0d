// The framework's graphics objects: fonts that own a font handle, 8-bit paletted bitmaps that
// own a palette handle, and canvases that draw onto a 32-bit colour surface which a window peer
// can show.
#pragma once

#include "framework/core/classes.h"
#include "framework/core/gdi.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Bad arguments to a graphics object (sizes, formats, handles, scan lines).
class EInvalidGraphicOperation : public Exception {
public:
    using Exception::Exception;
};

// A graphics object could not be made.
class EOutOfResources : public Exception {
public:
    EOutOfResources() : Exception("Out of system resources") {}
};

// 0x00BBGGRR, or a system colour: the high byte 0xFF and a system colour number.
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);

enum class TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (TFontStyle s : styles) bits_ |= Bit(s);
    }
    constexpr bool Contains(TFontStyle s) const { return (bits_ & Bit(s)) != 0; }
    constexpr TFontStyles& Include(TFontStyle s) {
        bits_ |= Bit(s);
        return *this;
    }
    constexpr TFontStyles& Exclude(TFontStyle s) {
        bits_ &= static_cast<std::uint8_t>(~Bit(s));
        return *this;
    }
    constexpr bool Empty() const { return bits_ == 0; }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    static constexpr std::uint8_t Bit(TFontStyle s) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(s));
    }
    std::uint8_t bits_ = 0;
};

// Screen resolution that font sizes in points are converted with.
inline constexpr int ScreenPixelsPerInch = 96;

// A font described by its properties. Handle is made from them on first read; a handle set
// from outside is taken over (the font deletes it when replaced or destroyed) and its
// description becomes the properties. Setting any property but Color drops the handle, so the
// next read builds a fresh one from the properties: escapement and orientation 0.
class TFont : public TPersistent {
public:
    TFont();
    ~TFont() override;

    std::string ClassName() const override { return "TFont"; }

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    // Character height in pixels, negative as in the form description (-11 is 8 points).
    int Height() const { return height_; }
    void SetHeight(int height);
    // Size in points, converted at ScreenPixelsPerInch.
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    BYTE Charset() const { return charset_; }
    void SetCharset(BYTE charset);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // Never null: builds a handle from the properties when there is none. Throws
    // EOutOfResources when none can be made.
    HFONT Handle();
    // Takes handle over and deletes the previous one; null drops the current handle. Throws
    // EInvalidGraphicOperation, changing nothing, when handle is not a live font.
    void SetHandle(HFONT handle);
    bool HandleAllocated() const { return handle_ != nullptr; }

    // Called after every change, with this font as sender.
    TNotifyEvent OnChange;

private:
    void PropertyChanged(bool dropsHandle);
    void ReleaseHandle();

    std::string name_;
    int height_;
    TFontStyles style_;
    BYTE charset_;
    TColor color_;
    HFONT handle_ = nullptr;
};

// The pixels a canvas draws onto: width x height pixels of 0xAARRGGBB, the top row first,
// Width() pixels a row without padding. Sized once; owned by whoever made it.
class TSurface {
public:
    // Throws EInvalidGraphicOperation for negative sizes. Pixels start opaque white.
    TSurface(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t* Pixels() { return pixels_.data(); }
    const std::uint32_t* Pixels() const { return pixels_.data(); }
    // Pixel (x, y), y counted from the top; no range check.
    std::uint32_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
    void SetPixel(int x, int y, std::uint32_t argb) { pixels_[Index(x, y)] = argb; }

    // Tells the listener that the pixels have changed; a window peer repaints then.
    void Changed() const {
        if (OnChanged) OnChanged();
    }
    std::function<void()> OnChanged;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

class TBitmap;

// Draws onto a surface it does not own. A canvas without a surface has a font but refuses to
// draw.
class TCanvas : public TPersistent {
public:
    explicit TCanvas(TSurface* surface = nullptr);
    ~TCanvas() override;

    std::string ClassName() const override { return "TCanvas"; }

    TSurface* Surface() const { return surface_; }
    void SetSurface(TSurface* surface) { surface_ = surface; }

    TFont* Font() { return font_.get(); }

    // Copies bitmap with its top-left corner at (x, y), each pixel's index looked up in the
    // bitmap's colour table; whatever falls outside the surface is cut off. Does nothing for a
    // null or empty bitmap. Throws EInvalidGraphicOperation when the canvas has no surface.
    void Draw(int x, int y, const TBitmap* bitmap);

    // Called after drawing, with this canvas as sender (after the surface's own notice).
    TNotifyEvent OnChange;

private:
    void Changed();

    TSurface* surface_;
    std::unique_ptr<TFont> font_;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

// An 8-bit device-independent bitmap: one block of pixels, bottom row first, each row padded to
// a multiple of 4 bytes, and a colour table of 256 entries taken from its palette. Every bitmap
// keeps 8-bit storage; pfDevice (the initial format) and pf8bit are the formats it accepts.
//
// A change of Width, Height, Palette or PixelFormat makes the pixel storage anew at a new
// address; pixels that both the old and the new size cover keep their index (counted from the
// top-left corner), new ones are index 0. Setting a value equal to the current one changes
// nothing.
class TBitmap : public TPersistent {
public:
    // The largest side and pixel block a bitmap may have: every row offset and block size then
    // fits in an int, and no size asks for more memory than a test machine has.
    static constexpr int MaxSide = 32768;
    static constexpr std::int64_t MaxBytes = std::int64_t{1} << 28;

    TBitmap(); // 0 x 0, no palette, grey colour table
    ~TBitmap() override;

    std::string ClassName() const override { return "TBitmap"; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Throw EInvalidGraphicOperation, changing nothing, unless CheckSize accepts the size.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height); // one new block for both
    // Throws EInvalidGraphicOperation for a side outside 0 ... MaxSide or a block larger than
    // MaxBytes.
    static void CheckSize(int width, int height);

    TPixelFormat PixelFormat() const { return format_; }
    // Throws EInvalidGraphicOperation for a format other than pfDevice and pf8bit.
    void SetPixelFormat(TPixelFormat format);

    // The palette handle the bitmap owns; null when it has none.
    HPALETTE Palette() const { return palette_; }
    // Takes palette over, deletes the previous one and loads the colour table from it (entries
    // the palette lacks become black). Null drops the palette. Throws EInvalidGraphicOperation,
    // changing nothing, when palette is not a live palette. Setting the handle already held
    // changes nothing.
    void SetPalette(HPALETTE palette);

    // Colour of index i as 0xFFRRGGBB.
    std::uint32_t Colour(std::uint8_t index) const { return colours_[index]; }

    // Bytes from one row to the next: Width rounded up to a multiple of 4.
    int RowStride() const;
    // Address of row r's first pixel, r counted from the top. Throws EInvalidGraphicOperation
    // outside 0 ... Height - 1.
    std::uint8_t* ScanLine(int row);
    const std::uint8_t* ScanLine(int row) const;

    // Called after a change of size, format or palette, with this bitmap as sender.
    TNotifyEvent OnChange;

    // Told whenever the pixel block has been made anew, before OnChange: whoever keeps the
    // addresses of the rows (a row table) takes the new ones there. One listener, set by the
    // bitmap's owner; an empty one removes it.
    void SetRowsMovedListener(std::function<void()> listener) { rowsMoved_ = std::move(listener); }

private:
    void Remake(int width, int height);

    int width_ = 0;
    int height_ = 0;
    TPixelFormat format_ = pfDevice;
    HPALETTE palette_ = nullptr;
    std::uint32_t colours_[256];
    std::unique_ptr<std::uint8_t[]> pixels_;
    std::function<void()> rowsMoved_;
};
