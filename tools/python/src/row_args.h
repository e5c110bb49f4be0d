// Turning Python numbers into list rows. Centres stay as given: the list's drawing rule rounds
// them. Colours are palette indices, or negative for "not drawn". Every refusal is an
// ovantra::Error whose message names the argument (and the row).
#pragma once

#include "list/list_ellipse.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ovantra_python {

// A palette index 0 ... 255, given as an integer.
std::uint8_t ColourFromInteger(long long value, const std::string& name);

// The columns of a list, each holding one value per row, all of the same length; a colour
// column may be absent (nullptr: not drawn in any row).
struct ListColumns {
    std::size_t rows;
    const double* cx;
    const double* cy;
    const double* a;
    const double* b;
    const double* angle;
    const double* fill;
    const double* outline;
    const double* xorColour;
};

// Checks every row, the library's checks included, and returns them ready to draw. Throws
// ovantra::Error for the first bad row ("row 3: column 'fill': 300 is not a palette index ...").
std::vector<ListEllipse> RowsFromColumns(const ListColumns& columns);

} // namespace ovantra_python
