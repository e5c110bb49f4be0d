// The `rule` and `width` keywords: which pixels an ellipse covers, and whether an outline is a
// ring.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

namespace ovantra_python {

// "trace": the library's Ellipse, its centre rounded to a pixel; "centres": its
// SubpixelEllipse, the pixels whose centres lie in the closed ellipse, the centre unrounded.
enum class Rule { Trace, Centres };

// TypeError for what is not a string, ovantra::Error for any string but the two.
Rule RuleFromObject(const pybind11::handle& rule, const std::string& function);

// The ring width of an outline: nothing for None (the fill's boundary), else a number, which only
// the centre rule takes (ovantra::Error under the trace); CheckedRing checks its value.
std::optional<double> RingWidthFromObject(const pybind11::handle& width, Rule rule, const std::string& function);

} // namespace ovantra_python
