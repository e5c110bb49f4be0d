/*
 * Keeps a fixed set of 8-bit bitmaps, each with a palette block and a table of row pointers, and
 * exposes them through Bmp, LogPal and Rows. The vectors of bitmaps, blocks and tables own the
 * data; the parallel raw arrays only mirror them, so replacing a table means updating its mirror
 * too. ResizeBmp rebuilds the table after each size change. Loading colours takes two steps:
 * LoadPalette fills PalData, and AssignPalette then applies it to one bitmap.
 */
#include "ximage/ximage3.h"

#include "platform/core/dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {
constexpr int PaletteEntries = 256;
// A row table before the first ResizeBmp: room for 4 row pointers, all null.
constexpr std::size_t PlaceholderEntries = 4;

// Opened files close on every way out, exceptions included.
struct FileCloser {
    // std::unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches
    // fclose.
    void operator()(std::FILE* f) const { std::fclose(f); }
};
} // namespace

// Pairs with the raw ::operator new in the constructor: the block is larger than the declared
// LOGPALETTE, which has room for one entry only.
void TXImage3::PaletteBlockDeleter::operator()(LOGPALETTE* p) const {
    ::operator delete(static_cast<void*>(p));
}

TXImage3::TXImage3(TComponent* owner) : TXImage3(owner, XImageDefaultBmpCount) {}

TXImage3::TXImage3(TComponent* owner, int count) : TImage(owner) {
    if (count < 0) throw EListError("Invalid bitmap count (" + std::to_string(count) + ")");
    BmpCount = count;
    const auto n = static_cast<std::size_t>(count);
    bitmaps_.reserve(n);
    // With the capacity in place, emplace_back cannot fail in growing the vector and lose the raw
    // block it is about to own.
    palettes_.reserve(n);
    rowTables_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        bitmaps_.push_back(std::make_unique<TBitmap>());
        bitmaps_.back()->SetPixelFormat(pf8bit);
        rowTables_.emplace_back(PlaceholderEntries, nullptr);

        // The block has room for 256 entries behind the header; its first palette is black.
        void* raw = ::operator new(LogPaletteSize(PaletteEntries));
        std::memset(raw, 0, LogPaletteSize(PaletteEntries));
        palettes_.emplace_back(static_cast<LOGPALETTE*>(raw));
        palettes_.back()->palVersion = PaletteVersion;
        palettes_.back()->palNumEntries = PaletteEntries;

        // CreatePalette copies the entries, so later writes to the block do not show until a new
        // palette is made from it.
        HPALETTE palette = CreatePalette(palettes_.back().get());
        if (palette == nullptr) throw EOutOfResources();
        bitmaps_.back()->SetPalette(palette);
    }
    for (std::size_t i = 0; i < n; ++i) {
        bmpArray_.push_back(bitmaps_[i].get());
        logPalArray_.push_back(palettes_[i].get());
        rowsArray_.push_back(rowTables_[i].data());
    }
    // The addresses are taken only once the arrays are full, since a push_back could move their
    // storage. A count of 0 leaves all three pointers as they were.
    if (count > 0) {
        Bmp = bmpArray_.data();
        LogPal = logPalArray_.data();
        Rows = rowsArray_.data();
    }
}

TXImage3::~TXImage3() {
    // Each bitmap takes its palette with it.
    for (std::size_t i = 0; i < bitmaps_.size(); ++i) {
        bitmaps_[i].reset();
        rowTables_[i] = {};
        palettes_[i].reset();
        bmpArray_[i] = nullptr;
        rowsArray_[i] = nullptr;
        logPalArray_[i] = nullptr;
    }
    Bmp = nullptr;
    LogPal = nullptr;
    Rows = nullptr;
}

void TXImage3::CheckIndex(int index) const {
    // The bound is BmpCount, so it must stay equal to the number of bitmaps the constructor built.
    if (index < 0 || index >= BmpCount)
        throw EListError("Bitmap index out of range (" + std::to_string(index) + ")");
}

void TXImage3::ResizeBmp(int index, int width, int height) {
    CheckIndex(index);
    if (width < 0 || height < 0 || width > MaxBitmapSide || height > MaxBitmapSide)
        throw EInvalidGraphicOperation("Invalid bitmap size " + std::to_string(width) + " x " +
                                       std::to_string(height));
    // Rounds the width up to a multiple of 8 and the height to an even number: 13 x 7 becomes 16 x
    // 8, while 0 stays 0. At one byte per pixel such a row needs no padding to reach the 4-byte
    // boundary of a DIB.
    const int w = (width + 7) & ~7;
    const int h = (height + 1) & ~1;
    TBitmap* bmp = bitmaps_[static_cast<std::size_t>(index)].get();
    // One step for both sides: no oversized intermediate block, and a rejected size leaves the
    // bitmap as it was.
    bmp->SetSize(w, h);

    const int rows = bmp->Height();
    // At least one entry, so that a bitmap of height 0 still has a table to point at, holding a
    // null row.
    std::vector<std::uint8_t*> table(static_cast<std::size_t>(std::max(rows, 1)), nullptr);
    // Rows run bottom up: with 8 rows, entry 0 is ScanLine(7) and entry 7 is ScanLine(0). The
    // pointers belong to the storage made by SetSize, hence the rebuild after it.
    for (int i = 0; i < rows; ++i) table[static_cast<std::size_t>(i)] = bmp->ScanLine(rows - 1 - i);
    SetRowTable(index, std::move(table));
}

// The index must already have passed CheckIndex. Rows itself needs no update, because it points at
// rowsArray_, whose storage stays put.
void TXImage3::SetRowTable(int index, std::vector<std::uint8_t*> table) {
    const auto i = static_cast<std::size_t>(index);
    rowTables_[i] = std::move(table);
    rowsArray_[i] = rowTables_[i].data();
}

void TXImage3::AssignPalette(int index) {
    CheckIndex(index);
    LOGPALETTE* block = palettes_[static_cast<std::size_t>(index)].get();
    PALETTEENTRY* entries = block->palPalEntry;
    // PalData holds four bytes per entry, of which the fourth is ignored: entry 2 takes bytes 8, 9
    // and 10.
    for (int i = 0; i < PaletteEntries; ++i) {
        entries[i].peRed = PalData[4 * i];
        entries[i].peGreen = PalData[4 * i + 1];
        entries[i].peBlue = PalData[4 * i + 2];
        entries[i].peFlags = 0;
    }
    HPALETTE palette = CreatePalette(block);
    if (palette == nullptr) throw EOutOfResources();
    bitmaps_[static_cast<std::size_t>(index)]->SetPalette(palette);
}

void TXImage3::LoadPalette() {
    // Owned by the component, so that it goes with the component if anything below throws.
    auto* dialog = new TOpenDialog(this);
    std::unique_ptr<TOpenDialog> dialogGuard(dialog);
    dialog->SetTitle("Open Palette File");
    dialog->SetFilter("Palette files (*.pal)|*.PAL");
    dialog->SetFileName(PalFileName.empty() ? "color1.pal" : PalFileName);
    // Cancelling leaves both the remembered file name and PalData unchanged.
    if (!dialog->Execute()) return;
    PalFileName = dialog->FileName();

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(PalFileName.c_str(), "rb"));
    // Bytes are replaced only as far as the file supplies them: a file of 100 bytes changes
    // entries 0 to 24, and one that cannot be opened changes none.
    for (int i = 0; i < PalDataSize; ++i) {
        const int c = file ? std::fgetc(file.get()) : EOF;
        if (c != EOF) PalData[i] = static_cast<std::uint8_t>(c);
    }
}

// The angle is in tenths of a degree, counterclockwise, so 900 makes text run upwards.
void TXImage3::SetFontAngle(TCanvas* canvas, int angle) {
    if (canvas == nullptr) throw EInvalidGraphicOperation("No canvas to set a font angle on");
    TFont* font = canvas->Font();
    LOGFONTA lf{};
    if (GetObjectA(font->Handle(), sizeof lf, &lf) != sizeof lf)
        throw EInvalidGraphicOperation("Font description cannot be read");
    // Both angles are set alike because GDI's compatible graphics mode expects them to match.
    lf.lfEscapement = angle;
    lf.lfOrientation = angle;
    // Restricts the font mapper to TrueType, since raster fonts cannot be rotated.
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    HFONT rotated = CreateFontIndirectA(&lf);
    if (rotated == nullptr) throw EOutOfResources();
    font->SetHandle(rotated);
}

void Register() {
    RegisterComponents("Samples", {ComponentClassOf<TXImage3>("TXImage3")});
}

namespace {
// Form descriptions name the class; make it known to their readers.
[[maybe_unused]] const bool registered = [] {
    // Runs during static initialisation, so the name is known without a call to Register.
    RegisterComponentClass<TXImage3>("TXImage3");
    return true;
}();
} // namespace
