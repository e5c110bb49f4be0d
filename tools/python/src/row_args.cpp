/*
 * Builds checked list rows from columns of doubles, one index at a time. RowsFromColumns calls
 * RowAt for each index; the colour conversion there names the column in its error, and
 * RowsFromColumns puts the row number in front. A single colour given as an integer has its own
 * conversion, which refuses negative values.
 */
#include "row_args.h"

#include "draw.h"

#include <charconv>
#include <cmath>

namespace ovantra_python {

namespace {

std::string Number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Quoted(const std::string& name) {
    return "column '" + name + "'";
}

std::optional<std::uint8_t> ColourFromNumber(double value, const std::string& name) {
    if (std::isnan(value)) throw ovantra::Error(name + ": nan is not a palette index");
    // Tested before the range, so -0.5 and minus infinity also mean none; -0.0 is not below 0 and
    // becomes index 0.
    if (value < 0) return std::nullopt;
    // 254.5 fails against its floor 254 and infinity fails the upper bound, so the cast below is
    // exact.
    if (value > 255 || value != std::floor(value)) {
        throw ovantra::Error(name + ": " + Number(value) +
                             " is not a palette index (0 ... 255, or negative for none)");
    }
    return static_cast<std::uint8_t>(value);
}

ListEllipse RowAt(const ListColumns& c, std::size_t i) {
    ListEllipse row{c.cx[i],    c.cy[i],      c.a[i],       c.b[i],
                    c.angle[i], std::nullopt, std::nullopt, std::nullopt};
    if (c.fill) row.fill = ColourFromNumber(c.fill[i], Quoted("fill"));
    if (c.outline) row.outline = ColourFromNumber(c.outline[i], Quoted("outline"));
    if (c.xorColour) row.xorOutline = ColourFromNumber(c.xorColour[i], Quoted("xor"));
    // An absent column and a negative value both leave the optional empty.
    if (!row.fill && !row.outline && !row.xorOutline) {
        throw ovantra::Error("draws nothing: no fill, outline or xor colour");
    }
    CheckRow(row);
    return row;
}

} // namespace

std::uint8_t ColourFromInteger(long long value, const std::string& name) {
    if (value < 0 || value > 255) {
        throw ovantra::Error(name + ": " + std::to_string(value) +
                             " is not a palette index (0 ... 255)");
    }
    return static_cast<std::uint8_t>(value);
}

std::vector<ListEllipse> RowsFromColumns(const ListColumns& columns) {
    std::vector<ListEllipse> rows;
    rows.reserve(columns.rows);
    for (std::size_t i = 0; i < columns.rows; ++i) {
        try {
            rows.push_back(RowAt(columns, i));
        } catch (const ovantra::Error& error) {
            throw ovantra::Error("row " + std::to_string(i) + ": " + error.what());
        }
    }
    return rows;
}

} // namespace ovantra_python
