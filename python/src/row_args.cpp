/*
 * Turns columns of numbers into checked ellipse rows. RowsFromColumns calls RowAt for each index,
 * which converts the centre and colours, requires at least one colour and ends with CheckRow. The
 * first bad row stops the whole conversion, so a caller gets either all rows or an error.
 */
#include "row_args.h"

#include "draw.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ovantra_python {

namespace {

std::string Number(double value) {
    char text[32];
    // Writes the shortest text that reads back as the same double, with no terminating zero, hence
    // the explicit end pointer.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Quoted(const std::string& name) {
    return "column '" + name + "'";
}

std::optional<std::uint8_t> ColourFromNumber(double value, const std::string& name) {
    // NaN would fail the whole-number test below as well; testing it here gives it its own
    // message.
    if (std::isnan(value)) throw ovantra::Error(name + ": nan is not a palette index");
    // Any value below zero means no colour, even -0.5, whereas -0.0 is not below zero and gives
    // index 0.
    if (value < 0) return std::nullopt;
    if (value > 255 || value != std::floor(value)) {
        throw ovantra::Error(name + ": " + Number(value) +
                             " is not a palette index (0 ... 255, or negative for none)");
    }
    return static_cast<std::uint8_t>(value);
}

ListRow RowAt(const ListColumns& c, std::size_t i) {
    ListRow row{{CentreFromNumber(c.cx[i], Quoted("cx")), CentreFromNumber(c.cy[i], Quoted("cy")),
                 c.a[i], c.b[i], c.angle[i]},
                std::nullopt,
                std::nullopt,
                std::nullopt};
    if (c.fill) row.fill = ColourFromNumber(c.fill[i], Quoted("fill"));
    if (c.outline) row.outline = ColourFromNumber(c.outline[i], Quoted("outline"));
    if (c.xorColour) row.xorColour = ColourFromNumber(c.xorColour[i], Quoted("xor"));
    // Reached when each colour column is absent or holds a negative number at this index.
    if (!row.fill && !row.outline && !row.xorColour) {
        throw ovantra::Error("draws nothing: no fill, outline or xor colour");
    }
    CheckRow(row);
    return row;
}

} // namespace

std::int32_t CentreFromNumber(double value, const std::string& name) {
    if (!std::isfinite(value)) throw ovantra::Error(name + ": " + Number(value) + " is not finite");
    // nearbyint rounds ties to even in the default rounding mode, which Python never changes.
    const double rounded = std::nearbyint(value);
    // The range is tested after rounding and before the cast, which would be undefined outside it:
    // 2147483647.4 rounds down and passes, 2147483647.5 rounds to 2147483648 and is refused.
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max()) {
        throw ovantra::Error(name + ": " + Number(value) + " is outside the int32 range");
    }
    return static_cast<std::int32_t>(rounded);
}

// Here a negative value is an error, not a way to say "none".
std::uint8_t ColourFromInteger(long long value, const std::string& name) {
    if (value < 0 || value > 255) {
        throw ovantra::Error(name + ": " + std::to_string(value) +
                             " is not a palette index (0 ... 255)");
    }
    return static_cast<std::uint8_t>(value);
}

std::vector<ListRow> RowsFromColumns(const ListColumns& columns) {
    std::vector<ListRow> rows;
    rows.reserve(columns.rows);
    for (std::size_t i = 0; i < columns.rows; ++i) {
        try {
            rows.push_back(RowAt(columns, i));
        } catch (const ovantra::Error& error) {
            // Puts the zero-based index in front, as in "row 3: column 'cx': nan is not finite".
            throw ovantra::Error("row " + std::to_string(i) + ": " + error.what());
        }
    }
    return rows;
}

} // namespace ovantra_python
