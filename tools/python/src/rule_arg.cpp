/*
 * Reads the two keywords in dependence: the rule is parsed on its own, and its result then decides
 * whether a width may be given at all.
 */
#include "rule_arg.h"

#include "ellipse_arg.h"

#include <ovantra/ovantra.h>

namespace py = pybind11;

namespace ovantra_python {

Rule RuleFromObject(const py::handle& rule, const std::string& function) {
    if (!PyUnicode_Check(rule.ptr())) {
        throw py::type_error(function + ": rule: expected 'trace' or 'centres', got " +
                             std::string(py::str(py::type::of(rule).attr("__name__"))));
    }
    const auto name = rule.cast<std::string>();
    if (name == "trace") return Rule::Trace;
    if (name == "centres") return Rule::Centres;
    throw ovantra::Error(function + ": rule is '" + name + "'; it must be 'trace' or 'centres'");
}

std::optional<double> RingWidthFromObject(const py::handle& width, Rule rule, const std::string& function) {
    if (width.is_none()) return std::nullopt;
    // Read before the rule is looked at, so a value that NumberArg refuses is reported as such
    // under either rule. None has already returned and is accepted with both.
    const double value = NumberArg(width, function, "width");
    // A trace outline has no width to give; taking one silently would draw a thin curve.
    if (rule == Rule::Trace) {
        throw ovantra::Error(function + ": width draws a ring, which needs rule='centres'");
    }
    return value;
}

} // namespace ovantra_python
