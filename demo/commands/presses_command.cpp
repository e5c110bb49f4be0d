/*
 * Runs the requested number of presses on one bitmap and encodes it as it stands after the last
 * one. Palette and presses are set up from one generator, so the calls must keep their order. In
 * the loop each press can be counted into a line of text and folded into one running hash, which
 * is printed before the image is written.
 */
#include "cli/commands.h"
#include "demo_commands.h"
#include "image_io/file_output.h"
#include "image_io/image_format.h"

#include "press/press.h"
#include "press/random.h"
#include "raster/row_bitmap.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <ostream>

namespace {

struct PixelStats {
    std::int64_t pixels = 0;  // not index 0
    std::int32_t colours = 0; // distinct indices other than 0
};

// The table has a flag for each byte value, so an index seen twice counts once: pixels 0, 7, 7, 9
// give pixels=3 and colours=2.
PixelStats CountPixels(const RowBitmap& bitmap) {
    std::array<bool, 256> used{};
    PixelStats s;
    for (const std::uint8_t p : bitmap.Pixels()) {
        if (p == 0) continue;
        ++s.pixels;
        used[p] = true;
    }
    for (std::size_t i = 1; i < used.size(); ++i) s.colours += used[i] ? 1 : 0;
    return s;
}

// FNV-1a, 64 bits: cheap, and any moved pixel of any press changes it.
class PixelDigest {
public:
    // The hash carries over from call to call, so the order of the presses matters as well as
    // their pixels.
    void Add(const RowBitmap& bitmap) {
        for (const std::uint8_t p : bitmap.Pixels()) value_ = (value_ ^ p) * 1099511628211ull;
    }
    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

} // namespace

int RunPresses(const PressesOptions& options, std::ostream& out, std::ostream& err) {
    // Every run starts where the program starts: palette first, then the presses.
    ResetRandom();
    std::uint8_t palData[PaletteSize];
    SetupPalette(palData);

    RowBitmap bitmap(PressSide, PressSide);
    PixelDigest digest;
    for (std::int32_t press = 1; press <= options.count; ++press) {
        // A geometry error is only reported here: the loop goes on and the exit code does not
        // change.
        RunPress(bitmap.Rows(),
                 [&] { err << ProgramName << ": press " << press << ": Geometry error!\n"; });
        if (options.stats) {
            const PixelStats s = CountPixels(bitmap);
            out << "press " << press << ": pixels=" << s.pixels << " colours=" << s.colours << '\n';
        }
        if (options.digest) digest.Add(bitmap);
    }
    if (options.digest) {
        // Sixteen zero-padded hex digits and the terminator.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest.Value()));
        out << "digest=" << hex << '\n';
    }

    const IndexedImage image{bitmap.Width(), bitmap.Height(), bitmap.Pixels()};
    WriteOutput(options.out.path, EncodeImage(options.out.format, image, palData), out);
    return ExitOk;
}
