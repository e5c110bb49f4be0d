// The ellipse arguments (cx, cy, a, b, angle) of every function and list row, checked here with
// messages in Python's terms ("fill: b is -3; ..."), so that the library's own checks, which
// speak C++, never fail afterwards.
#pragma once

#include <ovantra/ovantra.h>

#include <pybind11/pybind11.h>

#include <string>

namespace ovantra_python {

// A Python or numpy number given for the argument name of function. Anything else, a
// one-element array included, raises TypeError: numpy would turn it into a number silently.
double NumberArg(const pybind11::handle& value, const std::string& function, const char* name);

// The ellipse drawn for these numbers: the centre on the pixel that the list's rule
// (CentrePixel) picks, a, b and angle checked as the library checks them. Throws
// ovantra::Error whose message starts with where ("fill: b is ..."), when where is not empty.
ovantra::Ellipse CheckedEllipse(double cx, double cy, double a, double b, double angle,
                                const std::string& where);

// The same numbers for the centre rule, unrounded, checked as the library checks a
// SubpixelEllipse: finite; 0 <= a, b <= 2^20; every pixel within max(a, b) of the centre in the
// int32 range.
ovantra::SubpixelEllipse CheckedSubpixel(double cx, double cy, double a, double b, double angle,
                                         const std::string& where);

// Checks a ring of width around e (from CheckedSubpixel) as the library's Ring does: width
// finite and > 0, and its outer ellipse, of semi-axes a + width / 2 and b + width / 2, within
// the same limits.
void CheckRing(const ovantra::SubpixelEllipse& e, double width, const std::string& where);

// The library's message for a refusal, reworded for Python: "ovantra::Fill: ellipse.b is ..."
// becomes "<where>: b is ...".
std::string PythonMessage(const std::string& libraryMessage, const std::string& where);

} // namespace ovantra_python
