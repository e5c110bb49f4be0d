// Draws the same small ellipses by both rules side by side, enlarged, into a PNG: left the
// trace (its centre rounded to a pixel), right the centre rule (the real centre, marked), each
// as a fill with its outline over a pixel grid.
//
//   ovantra_centre_picture out.png
#include "image_io/indexed_image.h"
#include "image_io/png_writer.h"

#include <ovantra/ovantra.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr std::int32_t Cells = 64, Rows = 44, Zoom = 10, Gap = 12;
// These values are stored as pixels and index the palette, so their order must match the rows of
// colours in main.
enum : std::uint8_t { Background, Grid, Fill, Outline, Centre, Divider };

const ovantra::SubpixelEllipse Shapes[] = {
    {10.3, 10.6, 7.5, 4.2, 0.5},  {29.5, 9.5, 8, 8, 0},    {49.8, 11.2, 11, 3.1, -0.3},
    {12.2, 31.4, 4.4, 2.6, 1.2},  {30.7, 31.2, 10, 6.5, 2.4}, {52.4, 32.3, 9, 0.7, 0.9},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: ovantra_centre_picture out.png\n", stderr);
        return 2;
    }
    std::vector<std::uint8_t> trace(Cells * Rows, Background), centre(Cells * Rows, Background);
    const ovantra::ImageRef traceImage{trace.data(), Cells, Rows, Cells};
    const ovantra::ImageRef centreImage{centre.data(), Cells, Rows, Cells};
    for (const ovantra::SubpixelEllipse& e : Shapes) {
        // The trace takes an integer centre, so (10.3, 10.6) becomes (10, 11). Semi-axes below
        // MinSemiAxis are raised to it before the call.
        ovantra::FillOutlined(traceImage,
                              ovantra::Ellipse{static_cast<std::int32_t>(std::lround(e.cx)),
                                               static_cast<std::int32_t>(std::lround(e.cy)),
                                               std::fmax(e.a, ovantra::MinSemiAxis),
                                               std::fmax(e.b, ovantra::MinSemiAxis), e.angle},
                              Fill, Outline);
        ovantra::FillOutlined(centreImage, e, Fill, Outline);
    }
    const std::int32_t panel = Cells * Zoom, width = 2 * panel + Gap, height = Rows * Zoom;
    // Two panels of 640 and a gap of 12 make 1292 by 440 pixels; the loops below overwrite all but
    // the gap, which keeps Divider.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height, Divider);
    for (int side = 0; side < 2; ++side) {
        const std::vector<std::uint8_t>& cells = side == 0 ? trace : centre;
        const std::int32_t left = side * (panel + Gap);
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < panel; ++x) {
                // Grid lines take the first row and column of each enlarged cell and show just
                // where the cell is Background, so fills and outlines stay solid.
                const bool line = x % Zoom == 0 || y % Zoom == 0;
                // Integer division maps an enlarged pixel back to its cell: x = 57 reads column 5.
                const std::uint8_t v = cells[(y / Zoom) * Cells + x / Zoom];
                out[static_cast<std::size_t>(y) * width + left + x] =
                    v == Background && line ? std::uint8_t{Grid} : v;
            }
        // The real centre of each ellipse, a small cross at its position.
        for (const ovantra::SubpixelEllipse& e : Shapes) {
            // An integer coordinate is the middle of its cell, hence the half: cx = 10.3 lands on
            // 108, inside cell 10, which covers 100 to 109.
            const std::int32_t px = left + static_cast<std::int32_t>(std::lround((e.cx + 0.5) * Zoom));
            const std::int32_t py = static_cast<std::int32_t>(std::lround((e.cy + 0.5) * Zoom));
            // The arms reach 3 pixels each way and are not clipped, so each centre in Shapes must
            // lie at least that far inside the panel.
            for (int d = -3; d <= 3; ++d) {
                out[static_cast<std::size_t>(py) * width + px + d] = Centre;
                out[static_cast<std::size_t>(py + d) * width + px] = Centre;
            }
        }
    }
    Palette palette{};
    // One row for each enumerator, in order. Palette entries are four bytes apart, and the fourth
    // byte keeps the zero from the initializer.
    const std::uint8_t colours[][3] = {{255, 255, 255}, {225, 225, 225}, {140, 180, 235},
                                       {20, 60, 150},   {220, 30, 30},   {90, 90, 90}};
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 3; ++c) palette[4 * i + c] = colours[i][c];
    const std::vector<std::uint8_t> png =
        EncodePng({width, height, out, RowOrder::TopDown}, palette);
    std::ofstream(argv[1], std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return 0;
}
