#include "list_table.h"

#include "colour_arg.h"
#include "ellipse_arg.h"
#include "library_colour.h"
#include "number_text.h"

#include <ovantra/ovantra.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

namespace py = pybind11;

namespace ovantra_python {

namespace {

std::string Quoted(const std::string& name) {
    return "column '" + name + "'";
}

std::size_t RowCount(const ListColumns& columns) {
    const auto rows = static_cast<std::size_t>(columns.cx.size());
    for (const GeometryColumn* column : {&columns.cy, &columns.a, &columns.b, &columns.angle}) {
        if (static_cast<std::size_t>(column->size()) != rows) {
            throw ovantra::Error("table: the columns differ in length");
        }
    }
    if (columns.width && static_cast<std::size_t>(columns.width->size()) != rows) {
        throw ovantra::Error("table: the columns differ in length");
    }
    return rows;
}

// A row's ellipse as its rule draws it, and its ring width: 0 where the outline is the fill's
// boundary.
struct RowGeometry {
    ovantra::Ellipse traced{};
    ovantra::SubpixelEllipse centred{};
    double width = 0;
};

RowGeometry CheckedGeometry(const ListColumns& c, std::size_t i) {
    const double cx = c.cx.data()[i], cy = c.cy.data()[i], a = c.a.data()[i], b = c.b.data()[i];
    const double angle = c.angle.data()[i];
    RowGeometry shape;
    // Missing (NaN) or 0: the fill's boundary, as the command line's empty or 0 width.
    const double width = c.width ? c.width->data()[i] : 0;
    const bool ring = !(std::isnan(width) || width == 0);
    if (c.rule == Rule::Trace) {
        shape.traced = CheckedEllipse(cx, cy, a, b, angle, "");
        if (ring) {
            throw ovantra::Error("column 'width': a ring needs rule='centres'; leave the width "
                                 "missing (NaN or None) or 0 under the trace");
        }
        return shape;
    }
    shape.centred = CheckedSubpixel(cx, cy, a, b, angle, "");
    if (ring) {
        if (!(std::isfinite(width) && width > 0)) {
            throw ovantra::Error("width is " + Text(width) + "; it must be finite and >= 0 (0 or " +
                                 "missing: the fill's boundary)");
        }
        CheckRing(shape.centred, width, "");
        shape.width = width;
    }
    return shape;
}

// Runs check on row i, naming the row in what it throws. Messages are made only on failure:
// a row that passes costs no text.
template <class F>
decltype(auto) InRow(std::size_t i, F&& check) {
    try {
        return check();
    } catch (const ovantra::Error& error) {
        throw ovantra::Error("row " + std::to_string(i) + ": " + error.what());
    }
}

// A colour column read for images of element type T.
template <class T>
class ColourReader {
public:
    ColourReader(const ColourColumn& column, const ImageArg& image, std::size_t rows)
        : name_(Quoted(column.name)), type_(image.type), values_(column.values) {
        const py::ssize_t dims = values_.ndim();
        width_ = dims == 2 ? values_.shape(1) : 1;
        if ((dims != 1 && dims != 2) || static_cast<std::size_t>(values_.shape(0)) != rows ||
            (width_ != 1 && width_ != image.channels)) {
            throw ovantra::Error("table: " + name_ + " must hold one value per row, or one per " +
                                 "channel of the image (" + std::to_string(image.channels) + ")");
        }
        if (!column.missing.is_none()) {
            missing_ = static_cast<const bool*>(column.missing.cast<py::array>().data());
        }
        kind_ = values_.dtype().kind();
        channels_ = image.channels;
        unsignedImage_ = !std::is_signed_v<T>;
    }

    // The row's colour, or nothing where it is not drawn.
    std::optional<Colour<T>> At(std::size_t row) const {
        Colour<T> colour;
        colour.count = channels_;
        std::size_t absent = 0;
        for (py::ssize_t c = 0; c < width_; ++c) {
            const auto index = row * static_cast<std::size_t>(width_) + static_cast<std::size_t>(c);
            if (missing_ && missing_[index]) {
                ++absent;
            } else if (kind_ == 'f') {
                const double value = static_cast<const double*>(values_.data())[index];
                if (std::isnan(value) || (unsignedImage_ && value < 0)) {
                    ++absent;
                } else {
                    colour.values[static_cast<std::size_t>(c)] = ColourFromFloat<T>(value, type_, name_);
                }
            } else if (kind_ == 'u') {
                const auto value = static_cast<const unsigned long long*>(values_.data())[index];
                colour.values[static_cast<std::size_t>(c)] = ColourFromUnsigned<T>(value, type_, name_);
            } else {
                const auto value = static_cast<const long long*>(values_.data())[index];
                if (unsignedImage_ && value < 0) {
                    ++absent;
                } else {
                    colour.values[static_cast<std::size_t>(c)] = ColourFromInteger<T>(value, type_, name_);
                }
            }
        }
        if (absent == static_cast<std::size_t>(width_)) return std::nullopt;
        if (absent != 0) {
            throw ovantra::Error(name_ + ": some channels have a value, others none");
        }
        // One value stands for every channel.
        if (width_ == 1) std::fill(colour.values.begin() + 1, colour.values.end(), colour.values[0]);
        return colour;
    }

private:
    std::string name_;
    PixelType type_;
    py::array values_;
    py::ssize_t width_ = 1;
    std::int32_t channels_ = 1;
    const bool* missing_ = nullptr;
    char kind_ = 'f';
    bool unsignedImage_ = true;
};

template <class T>
struct Row {
    RowGeometry shape;
    ovantra::BasicPaint<T> paint;
};

// Whether a checked row may meet the image, whose pixel (0, 0) is the list's (originX, originY).
// The rows keep the list's coordinates: DrawList is told where the image lies, since moving a
// fractional centre into the image's frame could round it. The trace stays within max(a, b) + 1
// of its centre (the outline within a pixel of the curve), the centre rule within max(a, b) (plus
// half a ring's width), so a box a pixel wider still holds either.
template <class T>
bool MayMeet(const Row<T>& row, const ListColumns& columns, const ImageArg& image) {
    if (image.Empty()) return false;
    if (columns.rule == Rule::Trace) {
        const ovantra::Ellipse& e = row.shape.traced;
        const std::int64_t x = e.cx - columns.originX, y = e.cy - columns.originY;
        const auto reach = static_cast<std::int64_t>(std::ceil(std::max(e.a, e.b))) + 2;
        return x + reach >= 0 && x - reach < image.width && y + reach >= 0 &&
               y - reach < image.height;
    }
    const ovantra::SubpixelEllipse& e = row.shape.centred;
    const double x = e.cx - static_cast<double>(columns.originX);
    const double y = e.cy - static_cast<double>(columns.originY);
    const double reach = std::max(e.a, e.b) + row.shape.width / 2 + 2;
    return x + reach >= 0 && x - reach < image.width && y + reach >= 0 && y - reach < image.height;
}

// Checks every row, and hands those that may meet the image, placed in its frame, to keep in
// the list's order.
template <class T, class Keep>
void CheckedRows(const ImageArg& image, const ListColumns& columns, Keep&& keep) {
    const std::size_t rows = RowCount(columns);
    std::optional<ColourReader<T>> fill, outline, xorOutline, orFill;
    for (const ColourColumn& column : columns.colours) {
        if (column.name == "fill") fill.emplace(column, image, rows);
        else if (column.name == "outline") outline.emplace(column, image, rows);
        else if (column.name == "xor") xorOutline.emplace(column, image, rows);
        else if (column.name == "or") orFill.emplace(column, image, rows);
        else throw ovantra::Error("table: unknown column '" + column.name + "'");
    }

    for (std::size_t i = 0; i < rows; ++i) {
        Row<T> row = InRow(i, [&] {
            Row<T> checked{CheckedGeometry(columns, i), {}};
            const auto paint = [&](const std::optional<ColourReader<T>>& reader) {
                std::optional<ovantra::BasicColour<T>> colour;
                if (reader) {
                    if (const auto value = reader->At(i)) colour = LibraryColour(*value);
                }
                return colour;
            };
            checked.paint.fill = paint(fill);
            checked.paint.outline = paint(outline);
            checked.paint.xorOutline = paint(xorOutline);
            checked.paint.orFill = paint(orFill);
            const ovantra::BasicPaint<T>& p = checked.paint;
            if (!p.fill && !p.outline && !p.xorOutline && !p.orFill) {
                throw ovantra::Error("draws nothing: no fill, outline, xor or or colour");
            }
            // A float image has no bits: only rows that would flip or set some are refused, so
            // one table with unused xor or or columns serves every dtype.
            if ((p.xorOutline || p.orFill) && IsFloat(image.type)) {
                throw ovantra::Error(std::string("column '") + (p.orFill ? "or" : "xor") +
                                     "' works on the bits of integer and bool images, not on " +
                                     TypeName(image.type));
            }
            return checked;
        });
        if (MayMeet(row, columns, image)) keep(row);
    }
}

} // namespace

namespace {

// The library's own refusals (none are expected: every row is checked first) in Python's words.
template <class F>
void AsDrawList(F&& draw) {
    try {
        draw();
    } catch (const ovantra::Error& error) {
        throw ovantra::Error(PythonMessage(error.what(), "draw_list"));
    }
}

} // namespace

void DrawColumns(const ImageArg& image, const ListColumns& columns, std::uint32_t threads) {
    ovantra::DrawListOptions options{threads, 0};
    options.firstColumn = columns.originX;
    options.firstRow = columns.originY;
    WithElementType(image.type, [&](auto tag) {
        using T = typename decltype(tag)::Type;
        const ovantra::BasicImageRef<T> ref = image.Ref<T>();
        const auto draw = [&](const auto& items) {
            AsDrawList([&] {
                py::gil_scoped_release unlocked;
                ovantra::DrawList(ref, items.data(), items.size(), options);
            });
        };
        if (columns.rule == Rule::Trace) {
            std::vector<ovantra::ListItem<T>> items;
            CheckedRows<T>(image, columns, [&](const Row<T>& row) {
                items.push_back({row.shape.traced, row.paint});
            });
            draw(items);
        } else {
            std::vector<ovantra::CentreListItem<T>> items;
            CheckedRows<T>(image, columns, [&](const Row<T>& row) {
                items.push_back({row.shape.centred, row.paint, row.shape.width});
            });
            draw(items);
        }
    });
}

py::array_t<std::int64_t> RowBounds(const ListColumns& columns) {
    const std::size_t rows = RowCount(columns);
    py::array_t<std::int64_t> result({static_cast<py::ssize_t>(rows), py::ssize_t{4}});
    auto boxes = result.mutable_unchecked<2>();
    for (std::size_t i = 0; i < rows; ++i) {
        const auto r = static_cast<py::ssize_t>(i);
        const RowGeometry shape = InRow(i, [&] { return CheckedGeometry(columns, i); });
        ovantra::Box box{};
        if (columns.rule == Rule::Trace) {
            box = ovantra::Bounds(shape.traced);
        } else {
            ovantra::SubpixelEllipse outer = shape.centred;
            outer.a += shape.width / 2;
            outer.b += shape.width / 2;
            box = ovantra::Bounds(outer);
        }
        boxes(r, 0) = box.x0;
        boxes(r, 1) = box.y0;
        boxes(r, 2) = box.x1;
        boxes(r, 3) = box.y1;
    }
    return result;
}

} // namespace ovantra_python
