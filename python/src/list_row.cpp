/*
 * Draws one ellipse with whichever library calls its colours select, and draws nothing when none
 * is set.
 */
#include "list_row.h"

namespace ovantra_python {

void DrawListRow(ovantra::ImageRef image, const ListRow& row) {
    if (row.fill && row.outline) {
        ovantra::FillOutlined(image, row.ellipse, *row.fill, *row.outline);
    } else if (row.fill) {
        ovantra::Fill(image, row.ellipse, *row.fill);
    } else if (row.outline) {
        ovantra::Outline(image, row.ellipse, *row.outline);
    }
    // Comes last, so it toggles pixels the fill and outline already set.
    if (row.xorColour) ovantra::OutlineXor(image, row.ellipse, *row.xorColour);
}

} // namespace ovantra_python
