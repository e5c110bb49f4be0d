/*
 * Turns numbers that arrive from Python into range-checked ellipses, or throws with a message that
 * names the place and the argument. NumberArg makes a double of one Python object. CheckedEllipse
 * (for the trace) or CheckedSubpixel (for the centre rule) then tests the five numbers together,
 * and CheckRing takes the latter's result with a ring width. PythonMessage rewords errors that
 * come from the library itself. Between calls only NumberArg's two numpy types are kept.
 */
#include "ellipse_arg.h"
#include "number_text.h"

#include "list/list_drawing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace py = pybind11;

namespace ovantra_python {

namespace {

// An empty where adds nothing, not even ": ". The list code relies on this: it passes "" and puts
// "row 3: " in front itself.
std::string Prefix(const std::string& where) {
    return where.empty() ? where : where + ": ";
}

void CheckSemiAxis(double value, const char* name, const std::string& where) {
    // The limits are the library's constants, but the message spells them out as text, so the two
    // must change together.
    if (!(std::isfinite(value) && value >= ovantra::MinSemiAxis && value <= ovantra::MaxSemiAxis)) {
        throw ovantra::Error(Prefix(where) + name + " is " + Text(value) +
                             "; it must be finite, at least 0.5 and at most 1048576");
    }
}

// As the library compares: in double, whose rounding is monotone and holds both limits.
void CheckCentre(double c, const char* name, double reach, const char* whose,
                 const std::string& where) {
    if (!std::isfinite(c)) {
        throw ovantra::Error(Prefix(where) + name + " is " + Text(c) + "; it must be finite");
    }
    // The low end is inclusive and the high end is not. With a reach of 1, a centre of -2147483647
    // passes, as it touches -2147483648 exactly, while 2147483647 is refused, as it touches
    // 2147483648.
    if (!(c - reach >= -2147483648.0 && c + reach < 2147483648.0)) {
        std::string message = Prefix(where);
        message.append(name).append(" is ").append(Text(c)).append("; ").append(whose);
        message.append(" would reach beyond the int32 range, ").append(Text(reach));
        message.append(" to either side");
        throw ovantra::Error(message);
    }
}

} // namespace

double NumberArg(const py::handle& value, const std::string& function, const char* name) {
    // numpy.float64 derives from Python's float, so it takes this short path too, without a look
    // at numpy's types.
    if (PyFloat_Check(value.ptr())) return PyFloat_AS_DOUBLE(value.ptr());
    // Made on the first call that gets here and never freed, so no Python reference is dropped at
    // process exit, when the interpreter may already be gone.
    static const auto* const numpy = new std::pair<py::object, py::object>(
        py::module_::import("numpy").attr("number"),
        py::module_::import("numpy").attr("complexfloating"));
    // A Python bool passes, being an int; numpy.bool_ does not, as it is no numpy.number. Complex
    // numbers are numpy.number too and need their own exclusion.
    const bool number = PyLong_Check(value.ptr()) ||
                        (py::isinstance(value, numpy->first) && !py::isinstance(value, numpy->second));
    if (!number) {
        throw py::type_error(function + ": " + name + ": expected a real number, got " +
                             std::string(py::str(py::type::of(value).attr("__name__"))));
    }
    const double real = PyFloat_AsDouble(value.ptr());
    // -1.0 is both a valid result and the error return, so only the pending Python error tells
    // them apart. It must be cleared before a C++ exception takes its place.
    if (real == -1.0 && PyErr_Occurred()) {
        // An int beyond the range of a double.
        PyErr_Clear();
        throw ovantra::Error(function + ": " + name + " is " + std::string(py::str(value)) +
                             ", beyond the range of a double");
    }
    return real;
}

ovantra::Ellipse CheckedEllipse(double cx, double cy, double a, double b, double angle,
                                const std::string& where) {
    ovantra::Ellipse e{};
    try {
        // CentrePixel is not given where, so its error is caught and prefixed here.
        e.cx = CentrePixel(cx, "cx");
        e.cy = CentrePixel(cy, "cy");
    } catch (const ovantra::Error& error) {
        throw ovantra::Error(Prefix(where) + error.what());
    }
    CheckSemiAxis(a, "a", where);
    CheckSemiAxis(b, "b", where);
    if (!std::isfinite(angle)) {
        throw ovantra::Error(Prefix(where) + "angle is " + Text(angle) + "; it must be finite");
    }
    e.a = a;
    e.b = b;
    e.angle = angle;
    return e;
}

ovantra::SubpixelEllipse CheckedSubpixel(double cx, double cy, double a, double b, double angle,
                                         const std::string& where) {
    for (const auto& [value, name] : {std::pair{a, "a"}, std::pair{b, "b"}}) {
        if (!(std::isfinite(value) && value >= 0 && value <= ovantra::MaxSemiAxis)) {
            throw ovantra::Error(Prefix(where) + name + " is " + Text(value) +
                                 "; it must be finite, at least 0 and at most 1048576");
        }
    }
    if (!std::isfinite(angle)) {
        throw ovantra::Error(Prefix(where) + "angle is " + Text(angle) + "; it must be finite");
    }
    // Taken after a and b are known to be finite: a NaN here would make the centre checks fail and
    // blame cx for a bad axis.
    const double reach = std::max(a, b);
    CheckCentre(cx, "cx", reach, "its pixels", where);
    CheckCentre(cy, "cy", reach, "its pixels", where);
    return {cx, cy, a, b, angle};
}

void CheckRing(const ovantra::SubpixelEllipse& e, double width, const std::string& where) {
    if (!(std::isfinite(width) && width > 0)) {
        throw ovantra::Error(Prefix(where) + "width is " + Text(width) +
                             "; it must be finite and > 0");
    }
    // Half the width lies outside the curve: a = 1048575 with width 2 gives 1048576 and passes,
    // width 4 gives 1048577 and is refused.
    const double a = e.a + width / 2, b = e.b + width / 2;
    if (!(a <= ovantra::MaxSemiAxis && b <= ovantra::MaxSemiAxis)) {
        throw ovantra::Error(Prefix(where) + "width is " + Text(width) +
                             "; the outer semi-axes a + width / 2 and b + width / 2 must be at "
                             "most 1048576");
    }
    // The centre passed with the smaller reach of the bare ellipse and must be tested again. With
    // cx = 2147483640 and a = b = 5 the ellipse fits, but width 6 makes the reach 8 and the sum
    // 2147483648, which is refused.
    const double reach = std::max(a, b);
    CheckCentre(e.cx, "cx", reach, "the ring's pixels", where);
    CheckCentre(e.cy, "cy", reach, "the ring's pixels", where);
}

std::string PythonMessage(const std::string& libraryMessage, const std::string& where) {
    std::string rest = libraryMessage;
    if (rest.rfind("ovantra::", 0) == 0) {
        // The space in the pattern matters: it skips the "::" of the qualified name and finds the
        // colon after the function.
        const auto colon = rest.find(": ");
        if (colon != std::string::npos) rest = rest.substr(colon + 2);
    }
    if (rest.rfind("ellipse.", 0) == 0) rest = rest.substr(8);
    return where + ": " + rest;
}

} // namespace ovantra_python
