#include "ellipse_arg.h"
#include "number_text.h"

#include "list/list_drawing.h"

#include <cmath>
#include <utility>

namespace py = pybind11;

namespace ovantra_python {

namespace {

std::string Prefix(const std::string& where) {
    return where.empty() ? where : where + ": ";
}

void CheckSemiAxis(double value, const char* name, const std::string& where) {
    if (!(std::isfinite(value) && value >= ovantra::MinSemiAxis && value <= ovantra::MaxSemiAxis)) {
        throw ovantra::Error(Prefix(where) + name + " is " + Text(value) +
                             "; it must be finite, at least 0.5 and at most 1048576");
    }
}

} // namespace

double NumberArg(const py::handle& value, const std::string& function, const char* name) {
    if (PyFloat_Check(value.ptr())) return PyFloat_AS_DOUBLE(value.ptr());
    static const auto* const numpy = new std::pair<py::object, py::object>(
        py::module_::import("numpy").attr("number"),
        py::module_::import("numpy").attr("complexfloating"));
    const bool number = PyLong_Check(value.ptr()) ||
                        (py::isinstance(value, numpy->first) && !py::isinstance(value, numpy->second));
    if (!number) {
        throw py::type_error(function + ": " + name + ": expected a real number, got " +
                             std::string(py::str(py::type::of(value).attr("__name__"))));
    }
    const double real = PyFloat_AsDouble(value.ptr());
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

std::string PythonMessage(const std::string& libraryMessage, const std::string& where) {
    std::string rest = libraryMessage;
    if (rest.rfind("ovantra::", 0) == 0) {
        const auto colon = rest.find(": ");
        if (colon != std::string::npos) rest = rest.substr(colon + 2);
    }
    if (rest.rfind("ellipse.", 0) == 0) rest = rest.substr(8);
    return where + ": " + rest;
}

} // namespace ovantra_python
