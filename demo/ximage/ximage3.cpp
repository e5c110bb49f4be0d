#include "ximage/ximage3.h"

#include "framework/core/dialogs.h"
#include "raster/bitmap_size.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
constexpr int PaletteEntries = 256;
// A row table before the bitmap's rows are first tabled: room for 4 row pointers, all null.
constexpr std::size_t PlaceholderEntries = 4;

// Opened files close on every way out, exceptions included.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
} // namespace

TXImage3::TXImage3(TComponent* owner) : TXImage3(owner, XImageDefaultBmpCount) {}

TXImage3::TXImage3(TComponent* owner, int count) : TImage(owner) {
    if (count < 0) throw EListError("Invalid bitmap count (" + std::to_string(count) + ")");
    BmpCount = count;
    const auto n = static_cast<std::size_t>(count);
    bitmaps_.reserve(n);
    palettes_.reserve(n);
    rowTables_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        bitmaps_.push_back(std::make_unique<TBitmap>());
        bitmaps_.back()->SetPixelFormat(pf8bit);
        rowTables_.emplace_back(PlaceholderEntries, nullptr);

        // The first palette is black: the block starts zeroed.
        palettes_.push_back(std::make_unique<LOGPALETTE>());
        palettes_.back()->palVersion = PaletteVersion;
        palettes_.back()->palNumEntries = PaletteEntries;

        HPALETTE palette = CreatePalette(palettes_.back().get());
        if (palette == nullptr) throw EOutOfResources();
        bitmaps_.back()->SetPalette(palette);
    }
    for (std::size_t i = 0; i < n; ++i) {
        bmpArray_.push_back(bitmaps_[i].get());
        logPalArray_.push_back(palettes_[i].get());
        rowsArray_.push_back(rowTables_[i].data());
    }
    if (count > 0) {
        Bmp = bmpArray_.data();
        LogPal = logPalArray_.data();
        Rows = rowsArray_.data();
    }
    // Drawing code writes through the row tables, so they move with the pixels.
    for (int i = 0; i < count; ++i)
        bitmaps_[static_cast<std::size_t>(i)]->SetRowsMovedListener([this, i] { TableRows(i); });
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
    if (index < 0 || index >= BmpCount)
        throw EListError("Bitmap index out of range (" + std::to_string(index) + ")");
}

void TXImage3::ResizeBmp(int index, int width, int height) {
    CheckIndex(index);
    TBitmap::CheckSize(width, height); // also keeps the rounding below within int
    TBitmap* bmp = bitmaps_[static_cast<std::size_t>(index)].get();
    // One step for both sides: no oversized intermediate block, and a rejected size leaves the
    // bitmap as it was.
    bmp->SetSize(static_cast<int>(RoundBitmapWidth(width)),
                 static_cast<int>(RoundBitmapHeight(height)));
    // Also when the size has not changed, and the pixels have not moved.
    TableRows(index);
}

void TXImage3::TableRows(int index) {
    const auto i = static_cast<std::size_t>(index);
    TBitmap* bmp = bitmaps_[i].get();
    const int rows = bmp->Height();
    std::vector<std::uint8_t*>& table = rowTables_[i];
    // A table of the same length is rewritten where it is; an empty bitmap keeps one null entry,
    // so that Rows[index] is never null.
    table.assign(static_cast<std::size_t>(std::max(rows, 1)), nullptr);
    for (int r = 0; r < rows; ++r) table[static_cast<std::size_t>(r)] = bmp->ScanLine(rows - 1 - r);
    rowsArray_[i] = table.data();
}

void TXImage3::AssignPalette(int index) {
    CheckIndex(index);
    LOGPALETTE* block = palettes_[static_cast<std::size_t>(index)].get();
    for (int i = 0; i < PaletteEntries; ++i) {
        block->palPalEntry[i].peRed = PalData[4 * i];
        block->palPalEntry[i].peGreen = PalData[4 * i + 1];
        block->palPalEntry[i].peBlue = PalData[4 * i + 2];
        block->palPalEntry[i].peFlags = 0;
    }
    HPALETTE palette = CreatePalette(block);
    if (palette == nullptr) throw EOutOfResources();
    // The bitmap makes its pixel block anew, and its listener tables the new rows.
    bitmaps_[static_cast<std::size_t>(index)]->SetPalette(palette);
}

void TXImage3::LoadPalette() {
    // Owned by the component, so that it goes with the component if anything below throws.
    auto* dialog = new TOpenDialog(this);
    std::unique_ptr<TOpenDialog> dialogGuard(dialog);
    dialog->SetTitle("Open Palette File");
    dialog->SetFilter("Palette files (*.pal)|*.PAL");
    dialog->SetFileName(PalFileName.empty() ? "color1.pal" : PalFileName);
    if (!dialog->Execute()) return;
    PalFileName = dialog->FileName();

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(PalFileName.c_str(), "rb"));
    for (int i = 0; i < PalDataSize; ++i) {
        const int c = file ? std::fgetc(file.get()) : EOF;
        if (c != EOF) PalData[i] = static_cast<std::uint8_t>(c);
    }
}

void TXImage3::SetFontAngle(TCanvas* canvas, int angle) {
    if (canvas == nullptr) throw EInvalidGraphicOperation("No canvas to set a font angle on");
    TFont* font = canvas->Font();
    LOGFONTA lf{};
    if (GetObjectA(font->Handle(), sizeof lf, &lf) != sizeof lf)
        throw EInvalidGraphicOperation("Font description cannot be read");
    lf.lfEscapement = angle;
    lf.lfOrientation = angle;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    HFONT rotated = CreateFontIndirectA(&lf);
    if (rotated == nullptr) throw EOutOfResources();
    font->SetHandle(rotated);
}

TComponentClass XImage3Class() {
    return ComponentClassOf<TXImage3>("TXImage3");
}

void RegisterXImage3Class() {
    RegisterComponentClass(XImage3Class());
}

void Register() {
    RegisterComponents("Samples", {XImage3Class()});
}
