#include "cli/commands.h"
#include "demo_commands.h"
#include "image_io/file_output.h"
#include "image_io/image_format.h"

#include "fpu/exceptions.h"
#include "fpu/fpu.h"

#include "raster/bitmap_size.h"
#include "raster/raster.h"
#include "raster/row_bitmap.h"

#include <algorithm>
#include <cstdint>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Placement {
    std::int64_t width;
    std::int64_t height;
    std::int64_t cx;
    std::int64_t cy;
};

// Without --size the bitmap is just large enough for the ellipse around its centre; without
// --centre the centre is the middle of the bitmap.
Placement Place(const EllipseOptions& o, const EllipseExtent& e) {
    Placement p{};
    if (o.size) {
        p.width = RoundBitmapWidth(o.size->width);
        p.height = RoundBitmapHeight(o.size->height);
    } else if (o.centre) {
        p.width = RoundBitmapWidth(std::int64_t{o.centre->x} + e.halfWidth + 1);
        p.height = RoundBitmapHeight(std::int64_t{o.centre->y} + e.halfHeight + 1);
    } else {
        p.width = RoundBitmapWidth(2 * std::int64_t{e.halfWidth} + 1);
        p.height = RoundBitmapHeight(2 * std::int64_t{e.halfHeight} + 1);
    }
    p.cx = o.centre ? o.centre->x : p.width / 2;
    p.cy = o.centre ? o.centre->y : p.height / 2;
    return p;
}

bool Fits(const Placement& p, const EllipseExtent& e) {
    return p.cx - e.halfWidth >= 0 && p.cx + e.halfWidth < p.width && p.cy - e.halfHeight >= 0 &&
           p.cy + e.halfHeight < p.height;
}

bool SetUpFaults(double a, double b, double angle) {
    try {
        MeasureEllipse(a, b, angle);
        return false;
    } catch (const EMathError&) {
        SetFpuEnvironment();
        return true;
    }
}

std::string Plain(double value) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << value;
    return s.str();
}

// The argument to blame for a set-up fault, as "--b 0". Only a semi-axis too small to trace
// makes the set-up fault (the ranges keep everything else finite), and b <= a: unless a circle
// of radius a faults as well, b is the one.
std::string FaultyArgument(const EllipseOptions& o) {
    if (!SetUpFaults(o.a, o.a, o.angle)) return "--b " + Plain(o.b);
    return "--a " + Plain(o.a) + " (and --b " + Plain(o.b) + ")";
}

std::int64_t CountNonZero(const RowBitmap& bitmap) {
    return std::count_if(bitmap.Pixels().begin(), bitmap.Pixels().end(),
                         [](std::uint8_t p) { return p != 0; });
}

} // namespace

int RunEllipse(const EllipseOptions& o, std::ostream& out, std::ostream& err) {
    // The rasterizer checks no bounds; everything it may touch is checked here first. The
    // set-up that measures is the one that draws, so a fault shows here, before any output.
    EllipseExtent extent{};
    try {
        extent = MeasureEllipse(o.a, o.b, o.angle);
    } catch (const EMathError& e) {
        throw EMathError(FaultyArgument(o) + ": " + e.what());
    }
    const Placement p = Place(o, extent);
    if (p.width > MaxBitmapSide || p.height > MaxBitmapSide) {
        err << ProgramName << ": ellipse: needs a bitmap of " << p.width << " x " << p.height
            << ", more than the largest, " << MaxBitmapSide << " x " << MaxBitmapSide << '\n';
        return ExitRefused;
    }
    if (!Fits(p, extent)) {
        err << ProgramName << ": ellipse: reaches outside the " << p.width << " x " << p.height
            << " bitmap: columns " << p.cx - extent.halfWidth << " ... " << p.cx + extent.halfWidth
            << ", rows " << p.cy - extent.halfHeight << " ... " << p.cy + extent.halfHeight << '\n';
        return ExitRefused;
    }

    RowBitmap bitmap(static_cast<std::int32_t>(p.width), static_cast<std::int32_t>(p.height));
    ClearBmp(bitmap.Rows(), bitmap.Width(), bitmap.Height());
    std::vector<std::int32_t> edges(2 * static_cast<std::size_t>(extent.halfHeight) + 1, NoEdge);
    const std::int32_t result =
        DrawEllipse(bitmap.Rows(), o.a, o.b, o.angle, static_cast<std::int32_t>(p.cx),
                    static_cast<std::int32_t>(p.cy), o.colour, o.mode, edges.data());

    out << "result=" << result << " h=" << extent.halfHeight << " pixels=" << CountNonZero(bitmap)
        << '\n';
    if (o.edges) {
        out << "edges:";
        for (const std::int32_t e : edges) out << ' ' << e;
        out << '\n';
    }

    if (result == EllipseRefused) {
        err << ProgramName << ": ellipse: refused: b (" << o.b << ") must not exceed a (" << o.a
            << ")\n";
        return ExitRefused;
    }
    if (o.out) {
        const auto palette = GreyPalette();
        const IndexedImage image{bitmap.Width(), bitmap.Height(), bitmap.Pixels()};
        WriteOutput(o.out->path, EncodeImage(o.out->format, image, palette), out);
    }
    return ExitOk;
}
