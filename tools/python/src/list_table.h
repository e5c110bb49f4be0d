// draw_list's work on a table that the package has turned into columns: every row checked
// first, without drawing, then the rows that can meet the image drawn in order with the GIL
// released. Nothing is drawn when any row is refused.
#pragma once

#include "image_arg.h"
#include "rule_arg.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ovantra_python {

using GeometryColumn = pybind11::array_t<double, pybind11::array::c_style>;

// One colour column: C-contiguous values of dtype int64, uint64 or float64, shaped (rows,) or
// (rows, channels) for one value per channel, and where given a bool mask of the same shape,
// true where the table has no value (None, a masked entry, pandas' NA).
struct ColourColumn {
    std::string name; // fill, outline, xor or or
    pybind11::array values;
    pybind11::object missing;
};

// The columns of a list; geometry columns are float64, one value per row. width, where the
// table has it, gives the ring width of each row's outline and XOR outline under the centre
// rule, NaN where the outline is the fill's boundary.
struct ListColumns {
    GeometryColumn cx;
    GeometryColumn cy;
    GeometryColumn a;
    GeometryColumn b;
    GeometryColumn angle;
    std::vector<ColourColumn> colours;
    Rule rule = Rule::Trace;
    std::optional<GeometryColumn> width;
    // The image's pixel (0, 0) is the list's (originX, originY): a tile of a larger image, whose
    // pixels are drawn as the whole image would have them.
    std::int64_t originX = 0;
    std::int64_t originY = 0;
};

// Draws the list into image through the library's DrawList on threads threads (0: every core),
// the GIL released, bit for bit as the rows drawn one after another. A colour is not drawn in a
// row where it is missing or NaN, and in unsigned and bool images where it is negative. Throws
// ovantra::Error naming the first bad row ("row 3: column 'fill': 70000 is not a uint16 value
// ..."), before anything is drawn.
void DrawColumns(const ImageArg& image, const ListColumns& columns, std::uint32_t threads);

// Checks the ellipses of a list (not its colours) and returns the library's Bounds of each as
// int64 (rows, 4): x0, y0, x1, y1, inclusive; x1 < x0 for a row that draws no pixel. A ring's box
// is its outer ellipse's.
pybind11::array_t<std::int64_t> RowBounds(const ListColumns& columns);

} // namespace ovantra_python
