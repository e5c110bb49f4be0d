// One ellipse of a list, as the command line's `draw` reads it: the fill first, then the
// outline, then the XOR outline, each only when its colour is given.
// PROVISIONAL: replaced by the command line's own row type and drawing rule once they land.
#pragma once

#include <ovantra/ovantra.h>

#include <cstdint>
#include <optional>

namespace ovantra_python {

struct ListRow {
    ovantra::Ellipse ellipse;
    std::optional<std::uint8_t> fill;
    std::optional<std::uint8_t> outline;
    std::optional<std::uint8_t> xorColour;
};

void DrawListRow(ovantra::ImageRef image, const ListRow& row);

} // namespace ovantra_python
