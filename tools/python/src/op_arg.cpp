/*
 * Maps the Python string to the library's enum by exact, case-sensitive comparison, testing its
 * type first, then its spelling, then the image's element type.
 */
#include "op_arg.h"

namespace py = pybind11;

namespace ovantra_python {

ovantra::Op OpFromObject(const py::handle& op, const ImageArg& image, const std::string& function) {
    if (!PyUnicode_Check(op.ptr())) {
        throw py::type_error(function + ": op: expected 'set', 'or' or 'xor', got " +
                             std::string(py::str(py::type::of(op).attr("__name__"))));
    }
    const auto name = op.cast<std::string>();
    if (name == "set") return ovantra::Op::Set;
    if (name != "or" && name != "xor") {
        throw ovantra::Error(function + ": op is '" + name + "'; it must be 'set', 'or' or 'xor'");
    }
    // "set" has already returned above, so float images still take it; "or" and "xor" are what
    // this test sees.
    if (IsFloat(image.type)) {
        throw ovantra::Error(function + ": op '" + name + "' works on the bits of integer and " +
                             "bool images, not on " + TypeName(image.type));
    }
    return name == "or" ? ovantra::Op::Or : ovantra::Op::Xor;
}

} // namespace ovantra_python
