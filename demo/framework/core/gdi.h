// Palette and font objects behind opaque handles: the records that describe them, in fixed binary
// layouts (a 1028-byte logical palette, a 60-byte font description), and the objects themselves,
// kept in a table of this module's own. A handle is only ever looked up in that table, so a
// stale or foreign handle yields an error result instead of undefined behaviour.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;

struct HGDIOBJ__;
struct HPALETTE__;
struct HFONT__;
using HGDIOBJ = HGDIOBJ__*;
using HPALETTE = HPALETTE__*;
using HFONT = HFONT__*;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

inline constexpr WORD PaletteVersion = 0x300;
inline constexpr int MaxPaletteEntries = 256;

// A logical palette: the header and room for the most entries a palette can have, of which the
// first palNumEntries are used. 1028 bytes: a 4-byte header and 256 entries of 4 bytes.
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[MaxPaletteEntries];
};
static_assert(offsetof(LOGPALETTE, palPalEntry) == 4 && sizeof(LOGPALETTE) == 1028,
              "LOGPALETTE must keep its 1028-byte layout");

inline constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement; // tenths of a degree, counter-clockwise
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA must keep its 60-byte layout");

inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;

// A new palette holding a copy of the block's entries. Null when lp is null, its version is not
// 0x300, or it has no entries or more than 256.
HPALETTE CreatePalette(const LOGPALETTE* lp);

// Copies count entries from index start on into entries; returns how many were copied (0 for a
// bad handle, null entries or a start beyond the palette).
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);

// A new font with a copy of the description (the face name is cut to 31 characters). Null when
// lf is null.
HFONT CreateFontIndirectA(const LOGFONTA* lf);

// Copies the object's description into buffer and returns the bytes copied: a font gives its
// 60-byte LOGFONTA and needs size >= 60, a palette its entry count as a WORD and needs size >= 2.
// With a null buffer, returns the size needed. Returns 0 for a bad handle or a short size.
int GetObjectA(HGDIOBJ object, int size, void* buffer);

// Deletes a palette or font. False, and nothing happens, for a bad or already deleted handle.
bool DeleteObject(HGDIOBJ object);

// True while the handle names a live object of that kind.
bool IsPalette(HGDIOBJ object);
bool IsFont(HGDIOBJ object);

// Live objects, so that tests can see that nothing leaks.
int LivePaletteCount();
int LiveFontCount();

// The typed handles convert to HGDIOBJ, the handle of any graphics object.
inline HGDIOBJ ToGdiObject(HPALETTE h) {
    return reinterpret_cast<HGDIOBJ>(h);
}
inline HGDIOBJ ToGdiObject(HFONT h) {
    return reinterpret_cast<HGDIOBJ>(h);
}
inline bool DeleteObject(HPALETTE h) {
    return DeleteObject(ToGdiObject(h));
}
inline bool DeleteObject(HFONT h) {
    return DeleteObject(ToGdiObject(h));
}
inline int GetObjectA(HFONT h, int size, void* buffer) {
    return GetObjectA(ToGdiObject(h), size, buffer);
}
inline int GetObjectA(HPALETTE h, int size, void* buffer) {
    return GetObjectA(ToGdiObject(h), size, buffer);
}
