// The extension module ovantra._ovantra. The package ovantra re-exports it and adds the table
// handling of draw_list in Python.
#include "draw.h"
#include "image_arg.h"
#include "row_args.h"

#include <ovantra/ovantra.h>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace py = pybind11;
using namespace ovantra_python;

namespace {

using Column = py::array_t<double, py::array::c_style | py::array::forcecast>;

// One ellipse drawn by the same rule as a row of a list, so that the centre is rounded alike.
ListEllipse Row(double cx, double cy, double a, double b, double angle,
                std::optional<std::uint8_t> fill, std::optional<std::uint8_t> outline,
                std::optional<std::uint8_t> xorOutline) {
    return {cx, cy, a, b, angle, fill, outline, xorOutline};
}

// The ellipse of the functions that take no image, its centre rounded as for drawing.
ovantra::Ellipse Placed(double cx, double cy, double a, double b, double angle) {
    return PlacedEllipse(Row(cx, cy, a, b, angle, std::nullopt, std::nullopt, std::nullopt));
}

// Checks before anything is drawn, then draws with the GIL released.
void DrawOne(const py::handle& image, const ListEllipse& row) {
    const ImageArg target = ImageFromArray(image);
    CheckRow(row);
    py::gil_scoped_release unlocked;
    DrawRow(target, row);
}

const double* ColumnData(const std::optional<Column>& column, std::size_t rows, const char* name) {
    if (!column) return nullptr;
    if (column->ndim() != 1 || static_cast<std::size_t>(column->shape(0)) != rows) {
        throw ovantra::Error(std::string("table: column '") + name +
                             "' does not have one value per row");
    }
    return column->data();
}

ListColumns ColumnsFromArrays(const Column& cx, const Column& cy, const Column& a, const Column& b,
                              const Column& angle, const std::optional<Column>& fill,
                              const std::optional<Column>& outline,
                              const std::optional<Column>& xorColour) {
    const auto rows = static_cast<std::size_t>(cx.ndim() == 1 ? cx.shape(0) : 0);
    return {rows,
            ColumnData(cx, rows, "cx"),
            ColumnData(cy, rows, "cy"),
            ColumnData(a, rows, "a"),
            ColumnData(b, rows, "b"),
            ColumnData(angle, rows, "angle"),
            ColumnData(fill, rows, "fill"),
            ColumnData(outline, rows, "outline"),
            ColumnData(xorColour, rows, "xor")};
}

py::array_t<std::int32_t> SpansArray(const std::vector<ovantra::Span>& spans) {
    py::array_t<std::int32_t> result({static_cast<py::ssize_t>(spans.size()), py::ssize_t{3}});
    auto out = result.mutable_unchecked<2>();
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const auto r = static_cast<py::ssize_t>(i);
        out(r, 0) = spans[i].y;
        out(r, 1) = spans[i].x0;
        out(r, 2) = spans[i].x1;
    }
    return result;
}

constexpr const char* ModuleDoc = R"(Exact rotated ellipses drawn in place on 8-bit numpy images.

Images are writable 2-D uint8 arrays indexed [y, x], row 0 at the top; views with any
strides, negative ones included, are drawn in place. Centres are pixel positions: a float
centre is rounded to the nearest pixel, ties to even. Semi-axes a and b are in pixels, in
either order; the angle is in radians and turns the a-axis counter-clockwise as the image is
seen. Ellipses are clipped to the image. Every function checks all of its arguments before it
writes a pixel and releases the GIL while it draws.)";

constexpr const char* EllipseArgsDoc = R"(
image: writable 2-D numpy array of dtype uint8, drawn in place.
cx, cy: centre pixel (column, row); floats are rounded to nearest, ties to even.
a, b: semi-axes in pixels, finite, 0.5 <= a, b <= 2**20, in either order.
angle: radians, counter-clockwise as seen, finite.)";

constexpr const char* RaisesDoc = R"(
Raises TypeError when image is not a uint8 numpy array, ValueError when it is not 2-D or is
read-only, and ovantra.Error for an argument out of range; nothing is drawn then.)";

std::string Doc(const char* head, const char* colours) {
    return std::string(head) + "\n" + EllipseArgsDoc + colours + "\n" + RaisesDoc;
}

} // namespace

PYBIND11_MODULE(_ovantra, m) {
    m.doc() = ModuleDoc;
    // The library's own version, the project's one number, which the package metadata shares.
    m.attr("__version__") = ovantra::Version();

    // Arguments the library refuses, and refused rows of a list. A ValueError, so callers who
    // catch bad values in general catch these too.
    static py::exception<ovantra::Error> error(m, "Error", PyExc_ValueError);
    py::register_exception_translator([](std::exception_ptr raised) {
        try {
            if (raised) std::rethrow_exception(raised);
        } catch (const ovantra::Error& e) {
            error(e.what());
        }
    });
    error.doc() = "An argument or a list row that cannot be drawn; a ValueError.";

    m.def(
        "fill",
        [](const py::handle& image, double cx, double cy, double a, double b, double angle,
           long long colour) {
            DrawOne(image, Row(cx, cy, a, b, angle, ColourFromInteger(colour, "colour"),
                               std::nullopt, std::nullopt));
        },
        py::arg("image"), py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"),
        py::arg("angle"), py::arg("colour"),
        Doc("Fill the ellipse with palette index colour.", "\ncolour: palette index 0 ... 255.")
            .c_str());

    m.def(
        "outline",
        [](const py::handle& image, double cx, double cy, double a, double b, double angle,
           long long colour) {
            DrawOne(image, Row(cx, cy, a, b, angle, std::nullopt,
                               ColourFromInteger(colour, "colour"), std::nullopt));
        },
        py::arg("image"), py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"),
        py::arg("angle"), py::arg("colour"),
        Doc("Set the pixels of the ellipse's outline (one 8-connected curve) to colour.",
            "\ncolour: palette index 0 ... 255.")
            .c_str());

    m.def(
        "outline_xor",
        [](const py::handle& image, double cx, double cy, double a, double b, double angle,
           long long colour) {
            DrawOne(image, Row(cx, cy, a, b, angle, std::nullopt, std::nullopt,
                               ColourFromInteger(colour, "colour")));
        },
        py::arg("image"), py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"),
        py::arg("angle"), py::arg("colour"),
        Doc("XOR the outline's pixels with colour; drawing it twice restores the image.",
            "\ncolour: palette index 0 ... 255.")
            .c_str());

    m.def(
        "fill_outlined",
        [](const py::handle& image, double cx, double cy, double a, double b, double angle,
           long long fill, long long outline) {
            DrawOne(image, Row(cx, cy, a, b, angle, ColourFromInteger(fill, "fill"),
                               ColourFromInteger(outline, "outline"), std::nullopt));
        },
        py::arg("image"), py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"),
        py::arg("angle"), py::arg("fill"), py::arg("outline"),
        Doc("Fill the ellipse, then draw its outline: the same pixels as fill() followed by "
            "outline(), in one trace.",
            "\nfill, outline: palette indices 0 ... 255.")
            .c_str());

    m.def(
        "fill_spans",
        [](double cx, double cy, double a, double b, double angle) {
            const ovantra::Ellipse e = Placed(cx, cy, a, b, angle);
            std::vector<ovantra::Span> spans;
            {
                py::gil_scoped_release unlocked;
                spans = ovantra::FillSpans(e);
            }
            return SpansArray(spans);
        },
        py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"), py::arg("angle"),
        R"(The pixels fill() sets, unclipped, as rows of a filled ellipse.

cx, cy, a, b, angle: as for fill().

Returns an int32 array of shape (n, 3): one row (y, x0, x1) per image row, top row first,
covering pixels x0 ... x1 inclusive. Raises ovantra.Error for an argument out of range.)");

    m.def(
        "bounds",
        [](double cx, double cy, double a, double b, double angle) {
            const ovantra::Box box = ovantra::Bounds(Placed(cx, cy, a, b, angle));
            return std::make_tuple(box.x0, box.y0, box.x1, box.y1);
        },
        py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"), py::arg("angle"),
        R"(The smallest box that holds every pixel any function here may write for the ellipse.

cx, cy, a, b, angle: as for fill().

Returns (x0, y0, x1, y1): columns x0 ... x1 and rows y0 ... y1, inclusive, in image
coordinates, unclipped (they may lie outside any image, and beyond the int32 range). Drawing
the ellipse leaves every pixel outside the box untouched, so an image or tile that does not
meet it need not be drawn at all. Raises ovantra.Error for an argument out of range.)");

    m.def(
        "_draw_columns",
        [](const py::handle& image, const Column& cx, const Column& cy, const Column& a,
           const Column& b, const Column& angle, const std::optional<Column>& fill,
           const std::optional<Column>& outline, const std::optional<Column>& xorColour) {
            const ImageArg target = ImageFromArray(image);
            const std::vector<ListEllipse> rows =
                RowsFromColumns(ColumnsFromArrays(cx, cy, a, b, angle, fill, outline, xorColour));
            py::gil_scoped_release unlocked;
            for (const ListEllipse& row : rows) DrawRow(target, row);
        },
        py::arg("image"), py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"),
        py::arg("angle"), py::arg("fill").none(true), py::arg("outline").none(true),
        py::arg("xor").none(true),
        "draw_list's work on columns of float64 (None: a colour not drawn in any row).");

    m.def(
        "_check_columns",
        [](const Column& cx, const Column& cy, const Column& a, const Column& b,
           const Column& angle, const std::optional<Column>& fill,
           const std::optional<Column>& outline, const std::optional<Column>& xorColour) {
            const std::vector<ListEllipse> rows =
                RowsFromColumns(ColumnsFromArrays(cx, cy, a, b, angle, fill, outline, xorColour));
            py::array_t<std::int64_t> boxes(
                {static_cast<py::ssize_t>(rows.size()), py::ssize_t{6}});
            auto out = boxes.mutable_unchecked<2>();
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const auto r = static_cast<py::ssize_t>(i);
                const ovantra::Ellipse e = PlacedEllipse(rows[i]);
                const ovantra::Box box = ovantra::Bounds(e);
                out(r, 0) = e.cx;
                out(r, 1) = e.cy;
                out(r, 2) = box.x0;
                out(r, 3) = box.y0;
                out(r, 4) = box.x1;
                out(r, 5) = box.y1;
            }
            return boxes;
        },
        py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"), py::arg("angle"),
        py::arg("fill").none(true), py::arg("outline").none(true), py::arg("xor").none(true),
        R"(Checks the rows as draw_list does; returns int64 (n, 6): the rounded centre
(cx, cy) and the row's bounds() (x0, y0, x1, y1, inclusive), outside which it writes nothing.)");
}
