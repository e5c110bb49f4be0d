// The extension module ovantra._ovantra. The package ovantra wraps its drawing functions in
// Python ones (for their signatures and docstrings) and adds the table handling of draw_list.
#include "colour_arg.h"
#include "ellipse_arg.h"
#include "image_arg.h"
#include "list_table.h"
#include "rule_arg.h"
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

// The ellipse of the functions that take no image, as rule draws it: centred on a pixel under
// the trace, unrounded under the centre rule.
struct PlacedEllipse {
    // Says which of the two ellipses below is filled in; the other stays all zeros and must not be
    // read.
    Rule rule;
    ovantra::Ellipse traced{};
    ovantra::SubpixelEllipse centred{};
};

// All five numbers are converted before a range is checked, so a wrong type in angle is reported
// ahead of a bad value in a. This reads Python objects and needs the GIL.
PlacedEllipse Placed(const char* function, const py::handle& cx, const py::handle& cy,
                     const py::handle& a, const py::handle& b, const py::handle& angle,
                     const py::handle& rule) {
    const double x = NumberArg(cx, function, "cx"), y = NumberArg(cy, function, "cy");
    const double da = NumberArg(a, function, "a"), db = NumberArg(b, function, "b");
    const double t = NumberArg(angle, function, "angle");
    // Both ellipses start zeroed here, and one is then overwritten according to the rule.
    PlacedEllipse placed{RuleFromObject(rule, function)};
    if (placed.rule == Rule::Trace) placed.traced = CheckedEllipse(x, y, da, db, t, function);
    else placed.centred = CheckedSubpixel(x, y, da, db, t, function);
    return placed;
}

// Copies the spans into a new (n, 3) array with columns y, x0, x1; no spans give shape (0, 3). It
// allocates a Python object, so the GIL must be held.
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

// Collects the arguments into one ListColumns. Copying the arrays copies references, not data, and
// these keep the numpy memory alive while the rows are read. The origin stays (0, 0) unless the
// caller sets it afterwards.
ListColumns Columns(const GeometryColumn& cx, const GeometryColumn& cy, const GeometryColumn& a,
                    const GeometryColumn& b, const GeometryColumn& angle,
                    const py::dict& colours, const py::handle& rule, const py::handle& width,
                    const char* function) {
    ListColumns columns{cx, cy, a, b, angle, {}, RuleFromObject(rule, function), std::nullopt};
    // None leaves width unset, which the row checks read as a width of 0 in every row.
    if (!width.is_none()) columns.width = width.cast<GeometryColumn>();
    for (const auto& [name, column] : colours) {
        // Each dict value is a pair (values, missing). The second is kept as a plain object
        // because it may be None. Column names are not checked here: DrawColumns refuses an
        // unknown one.
        const auto pair = column.cast<py::tuple>();
        columns.colours.push_back({name.cast<std::string>(), pair[0].cast<py::array>(), pair[1]});
    }
    return columns;
}

// Binds one Python function per shape, all with the same eleven parameters and no defaults, so a
// caller must pass "unused" as well for the shapes with one colour.
void BindSingle(py::module_& m, const char* name, Shape shape) {
    const bool pair = shape == Shape::FillOutlined;
    // The arguments are taken as plain handles, which pybind11 passes on unconverted. A wrong type
    // therefore reaches the checks behind DrawSingle rather than failing in pybind11's overload
    // matching. The shape is captured by value, as it must outlive this call.
    m.def(
        name,
        [shape](const py::handle& image, const py::handle& cx, const py::handle& cy,
                const py::handle& a, const py::handle& b, const py::handle& angle,
                const py::handle& first, const py::handle& second, const py::handle& op,
                const py::handle& rule, const py::handle& width) {
            DrawSingle(shape, image, {cx, cy, a, b, angle}, first, second, {op, rule, width});
        },
        py::arg("image"), py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"),
        py::arg("angle"), py::arg(pair ? "fill" : "colour"), py::arg(pair ? "outline" : "unused"),
        py::arg("op"), py::arg("rule"), py::arg("width"), "The drawing of the function of the same name without the underscore.");
}

} // namespace

PYBIND11_MODULE(_ovantra, m) {
    m.doc() = "The compiled part of ovantra; use the package's functions.";
    // The library's own version, the project's one number, which the package metadata shares.
    m.attr("__version__") = ovantra::Version();

    // Arguments the library refuses, and refused rows of a list. A ValueError, so callers who
    // catch bad values in general catch these too.
    static py::exception<ovantra::Error> error(m, "Error", PyExc_ValueError);
    // pybind11 stores translators as plain function pointers, so this lambda can capture nothing;
    // it reaches error only because that is static.
    py::register_exception_translator([](std::exception_ptr raised) {
        try {
            // An exception of another type is not caught here. It leaves the translator, and
            // pybind11 offers it to the next one, which is how py::type_error still becomes a
            // TypeError.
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
           const py::handle& angle, const py::handle& rule) {
            // Stays outside the try: its messages already start with "fill_spans: ", and
            // PythonMessage would add that a second time. It also reads Python objects, so it must
            // run before the GIL is released.
            const PlacedEllipse e = Placed("fill_spans", cx, cy, a, b, angle, rule);
            std::vector<ovantra::Span> spans;
            try {
                // The guard lives only inside the try block. Whether FillSpans returns or throws,
                // the GIL is held again before the handler or SpansArray runs. Between these
                // points only C++ data is touched.
                py::gil_scoped_release unlocked;
                spans = e.rule == Rule::Trace ? ovantra::FillSpans(e.traced)
                                              : ovantra::FillSpans(e.centred);
            } catch (const ovantra::Error& refused) {
                throw ovantra::Error(PythonMessage(refused.what(), "fill_spans"));
            }
            return SpansArray(spans);
        },
        py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"), py::arg("angle"),
        py::arg("rule"));

    m.def(
        "_bounds",
        [](const py::handle& cx, const py::handle& cy, const py::handle& a, const py::handle& b,
           const py::handle& angle, const py::handle& rule) {
            // No ring width is taken here, so the box is that of the bare ellipse; _check_columns
            // gives the boxes of rings.
            const PlacedEllipse e = Placed("bounds", cx, cy, a, b, angle, rule);
            const ovantra::Box box =
                e.rule == Rule::Trace ? ovantra::Bounds(e.traced) : ovantra::Bounds(e.centred);
            return std::make_tuple(box.x0, box.y0, box.x1, box.y1);
        },
        py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"), py::arg("angle"),
        py::arg("rule"));

    m.def(
        "_draw_columns",
        [](const py::handle& image, const GeometryColumn& cx, const GeometryColumn& cy,
           const GeometryColumn& a, const GeometryColumn& b, const GeometryColumn& angle,
           const py::dict& colours, const py::handle& rule, const py::handle& width,
           std::uint32_t threads, std::int64_t originX, std::int64_t originY) {
            ListColumns columns = Columns(cx, cy, a, b, angle, colours, rule, width, "draw_list");
            // Must be set before DrawColumns, which uses the origin both to skip rows that miss
            // the image and to tell DrawList where it lies. With origin_x = 1000, a trace row at
            // cx = 1010 and a = b = 5 lies at x = 10 and is kept; one at cx = 900 lies at -100,
            // beyond its reach of 7, and is skipped.
            columns.originX = originX;
            columns.originY = originY;
            // The image description holds a bare pointer; the caller's argument keeps the array
            // alive for the whole call, including the time without the GIL.
            DrawColumns(ImageFromArray(image, "draw_list"), columns, threads);
        },
        py::arg("image"), py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"),
        py::arg("angle"), py::arg("colours"), py::arg("rule"), py::arg("width"),
        py::arg("threads") = 1, py::arg("origin_x") = 0, py::arg("origin_y") = 0,
        R"(draw_list's work on float64 columns; colours maps fill, outline, xor and or to
(values, missing): values int64, uint64 or float64, (rows,) or (rows, channels); missing a
bool array of the same shape, or None. width: None, or float64 ring widths, NaN for none.
threads: the library's DrawList threads, 0 for every core (checked by the package).
origin_x, origin_y: the list's coordinates of the image's pixel (0, 0), for a tile of a larger
image; the centres stay in the list's frame.)");

    m.def(
        "_check_colour",
        [](const py::handle& image, const py::handle& colour, const std::string& where) {
            // The image gets the full check too, so a read-only array is refused here before the
            // colour is looked at.
            const ImageArg target = ImageFromArray(image, where);
            // The element type is known only at run time; this calls the lambda with a tag for it,
            // so that the colour is checked against that very type. The converted colour is
            // dropped, since only a throw matters.
            WithElementType(target.type, [&](auto tag) {
                ColourFromObject<typename decltype(tag)::Type>(colour, target, where);
            });
        },
        py::arg("image"), py::arg("colour"), py::arg("where"),
        "Checks colour as a colour of image, as the drawing functions do; where names it.");

    m.def(
        "_check_columns",
        [](const GeometryColumn& cx, const GeometryColumn& cy, const GeometryColumn& a,
           const GeometryColumn& b, const GeometryColumn& angle, const py::handle& rule,
           const py::handle& width) {
            // The empty dict means that no colours are checked. The name "draw_array" is used for
            // errors about the rule, while a bad ellipse is reported by its row, as in "row 3: b
            // is ...". A ring with a = 10 and width 4 gets the box of an ellipse with a = 12.
            return RowBounds(Columns(cx, cy, a, b, angle, py::dict(), rule, width, "draw_array"));
        },
        py::arg("cx"), py::arg("cy"), py::arg("a"), py::arg("b"), py::arg("angle"),
        py::arg("rule"), py::arg("width"),
        R"(Checks the ellipses of a list as draw_list does; returns int64 (n, 4): each row's
bounds() (x0, y0, x1, y1, inclusive; empty when x1 < x0; a ring's by its outer ellipse),
outside which it writes nothing.)");
}
