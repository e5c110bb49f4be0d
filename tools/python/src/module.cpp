// The extension module ovantra._ovantra. The package ovantra wraps its drawing functions in
// Python ones (for their signatures and docstrings) and adds the table handling of draw_list.
#include "colour_arg.h"
#include "ellipse_arg.h"
#include "image_arg.h"
#include "list_table.h"
#include "single.h"

#include <ovantra/ovantra.h>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace py = pybind11;
using namespace ovantra_python;

namespace {

// The ellipse of the functions that take no image, its centre rounded as for drawing.
ovantra::Ellipse Placed(const char* function, const py::handle& cx, const py::handle& cy,
                        const py::handle& a, const py::handle& b, const py::handle& angle) {
    return CheckedEllipse(NumberArg(cx, function, "cx"), NumberArg(cy, function, "cy"),
                          NumberArg(a, function, "a"), NumberArg(b, function, "b"),
                          NumberArg(angle, function, "angle"), function);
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

ListColumns Columns(const GeometryColumn& cx, const GeometryColumn& cy, const GeometryColumn& a,
                    const GeometryColumn& b, const GeometryColumn& angle,
                    const py::dict& colours) {
    ListColumns columns{cx, cy, a, b, angle, {}};
    for (const auto& [name, column] : colours) {
        const auto pair = column.cast<py::tuple>();
        columns.colours.push_back({name.cast<std::string>(), pair[0].cast<py::array>(), pair[1]});
    }
    return columns;
}

void BindSingle(py::module_& m, const char* name, Shape shape) {
    const bool pair = shape == Shape::FillOutlined;
    m.def(
        name,
        [shape](const py::handle& image, const py::handle& cx, const py::handle& cy,
                const py::handle& a, const py::handle& b, const py::handle& angle,
                const py::handle& first, const py::handle& second, const py::handle& op) {
            DrawSingle(shape, image, {cx, cy, a, b, angle}, first, second, op);
        },
        py::arg("image"), py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"),
        py::arg("angle"), py::arg(pair ? "fill" : "colour"), py::arg(pair ? "outline" : "unused"),
        py::arg("op"), "The drawing of the function of the same name without the underscore.");
}

} // namespace

PYBIND11_MODULE(_ovantra, m) {
    m.doc() = "The compiled part of ovantra; use the package's functions.";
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

    BindSingle(m, "_fill", Shape::Fill);
    BindSingle(m, "_outline", Shape::Outline);
    BindSingle(m, "_outline_xor", Shape::OutlineXor);
    BindSingle(m, "_fill_outlined", Shape::FillOutlined);

    m.def(
        "_fill_spans",
        [](const py::handle& cx, const py::handle& cy, const py::handle& a, const py::handle& b,
           const py::handle& angle) {
            const ovantra::Ellipse e = Placed("fill_spans", cx, cy, a, b, angle);
            std::vector<ovantra::Span> spans;
            try {
                py::gil_scoped_release unlocked;
                spans = ovantra::FillSpans(e);
            } catch (const ovantra::Error& refused) {
                throw ovantra::Error(PythonMessage(refused.what(), "fill_spans"));
            }
            return SpansArray(spans);
        },
        py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"), py::arg("angle"));

    m.def(
        "_bounds",
        [](const py::handle& cx, const py::handle& cy, const py::handle& a, const py::handle& b,
           const py::handle& angle) {
            const ovantra::Box box = ovantra::Bounds(Placed("bounds", cx, cy, a, b, angle));
            return std::make_tuple(box.x0, box.y0, box.x1, box.y1);
        },
        py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"), py::arg("angle"));

    m.def(
        "_draw_columns",
        [](const py::handle& image, const GeometryColumn& cx, const GeometryColumn& cy,
           const GeometryColumn& a, const GeometryColumn& b, const GeometryColumn& angle,
           const py::dict& colours) {
            DrawColumns(ImageFromArray(image, "draw_list"), Columns(cx, cy, a, b, angle, colours));
        },
        py::arg("image"), py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"),
        py::arg("angle"), py::arg("colours"),
        R"(draw_list's work on float64 columns; colours maps fill, outline, xor and or to
(values, missing): values int64, uint64 or float64, (rows,) or (rows, channels); missing a
bool array of the same shape, or None.)");

    m.def(
        "_check_colour",
        [](const py::handle& image, const py::handle& colour, const std::string& where) {
            const ImageArg target = ImageFromArray(image, where);
            WithElementType(target.type, [&](auto tag) {
                ColourFromObject<typename decltype(tag)::Type>(colour, target, where);
            });
        },
        py::arg("image"), py::arg("colour"), py::arg("where"),
        "Checks colour as a colour of image, as the drawing functions do; where names it.");

    m.def(
        "_check_columns",
        [](const GeometryColumn& cx, const GeometryColumn& cy, const GeometryColumn& a,
           const GeometryColumn& b, const GeometryColumn& angle) {
            return PlacedBoxes(Columns(cx, cy, a, b, angle, py::dict()));
        },
        py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"), py::arg("angle"),
        R"(Checks the ellipses of a list as draw_list does; returns int64 (n, 6): the rounded
centre (cx, cy) and the row's bounds() (x0, y0, x1, y1, inclusive), outside which it writes
nothing.)");
}
