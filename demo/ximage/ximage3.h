// TXImage3: an image control that also owns a set of off-screen 8-bit paletted bitmaps, each
// with a logical palette block and a row table (pointers to its pixel rows, bottom row first)
// that drawing code writes through. One 256-colour table, PalData, serves all the bitmaps.
#pragma once

#include "framework/core/gdi.h"
#include "framework/core/graphics.h"
#include "framework/core/image.h"
#include "raster/raster.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int XImageDefaultBmpCount = 3;
inline constexpr int PalDataSize = 1024; // 256 entries: red, green, blue, spare

class TXImage3 : public TImage {
public:
    // The constructor a form description uses: 3 bitmaps.
    explicit TXImage3(TComponent* owner);
    // count bitmaps, each 0 x 0 and 8-bit with a palette of 256 black entries and a placeholder
    // row table. Throws EListError for a negative count.
    TXImage3(TComponent* owner, int count);
    ~TXImage3() override;

    std::string ClassName() const override { return "TXImage3"; }

    // Sizes bitmap index to width rounded up to a multiple of 8 and height rounded up to an
    // even number, and rebuilds Rows[index]: entry i is the row i rows above the bottom one.
    // The same size again keeps the pixels and their addresses. Throws EListError for a bad
    // index and EInvalidGraphicOperation for a negative or too large size, changing nothing.
    void ResizeBmp(int index, int width, int height);

    // Gives bitmap index a new palette made from PalData (spare bytes ignored). The bitmap's
    // pixels move to a new block and keep their indices. Throws EListError for a bad index.
    void AssignPalette(int index);

    // Lets the user pick a palette file and reads up to 1024 bytes of it into PalData, byte for
    // byte; bytes the file lacks stay as they were. A cancelled dialog changes nothing; a
    // confirmed name is kept in PalFileName (and proposed next time) even if it cannot be read.
    void LoadPalette();

    // Gives the canvas's font escapement and orientation angle (tenths of a degree) and asks for
    // TrueType fonts only, keeping everything else of its description. Throws
    // EInvalidGraphicOperation for a null canvas or a font whose description cannot be read.
    void SetFontAngle(TCanvas* canvas, int angle);

    // Number of bitmaps, fixed by the constructor.
    int BmpCount = 0;
    // Palette file name last confirmed in LoadPalette; empty until then.
    std::string PalFileName;
    // BmpCount bitmaps, their logical palette blocks (1028 bytes: 256 entries) and row tables.
    // The arrays and what they point to belong to the component; null when BmpCount is 0.
    //
    // Rows[i] holds a placeholder without valid entries until bitmap i is first sized or given
    // a palette. From then on it has one entry per row of Bmp[i] and follows the pixels
    // whenever they move, whatever moves them (AssignPalette, ResizeBmp, or a size, palette or
    // format set on Bmp[i] directly). While the height stays the same, the table stays where it
    // is, so a copy of Rows[i] stays valid too.
    TBitmap** Bmp = nullptr;
    LOGPALETTE** LogPal = nullptr;
    RowTable* Rows = nullptr;
    // Entry i (bytes 4i ... 4i+3): red, green, blue and a spare byte that nothing reads.
    std::uint8_t PalData[PalDataSize] = {};

private:
    void CheckIndex(int index) const;
    // Points Rows[index] at the rows of Bmp[index] as they lie now.
    void TableRows(int index);

    std::vector<std::unique_ptr<TBitmap>> bitmaps_;
    std::vector<std::unique_ptr<LOGPALETTE>> palettes_;
    std::vector<std::vector<std::uint8_t*>> rowTables_;
    std::vector<TBitmap*> bmpArray_;
    std::vector<LOGPALETTE*> logPalArray_;
    std::vector<RowTable> rowsArray_;
};

// The class as the registry and a design environment see it: "TXImage3", made with three
// bitmaps.
TComponentClass XImage3Class();

// Makes TXImage3 known by name to readers of form descriptions (RegisterComponentClass). A form
// that lists the class among its own published classes, as the demo's does, needs no call.
void RegisterXImage3Class();

// Offers TXImage3 to the design environment on the page "Samples".
void Register();
