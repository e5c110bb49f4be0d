#include "image_arg.h"

#include <cstdint>
#include <limits>
#include <string>

namespace py = pybind11;

namespace ovantra_python {

ImageArg ImageFromArray(const py::handle& image) {
    if (!py::isinstance<py::array>(image)) {
        throw py::type_error("image: expected a numpy.ndarray of dtype uint8, got " +
                             std::string(py::str(py::type::of(image).attr("__name__"))));
    }
    auto array = py::reinterpret_borrow<py::array>(image);
    if (!array.dtype().is(py::dtype::of<std::uint8_t>())) {
        throw py::type_error("image: expected dtype uint8, got " +
                             std::string(py::str(array.dtype())));
    }
    if (array.ndim() != 2) {
        throw py::value_error("image: expected a 2-D array, got " + std::to_string(array.ndim()) +
                              "-D");
    }
    if (!array.writeable()) throw py::value_error("image: the array is read-only");
    constexpr py::ssize_t MaxSide = std::numeric_limits<std::int32_t>::max();
    if (array.shape(0) > MaxSide || array.shape(1) > MaxSide) {
        throw py::value_error("image: a side is longer than 2^31 - 1 pixels");
    }

    ImageArg arg{static_cast<std::uint8_t*>(array.mutable_data()),
                 static_cast<std::int32_t>(array.shape(1)),
                 static_cast<std::int32_t>(array.shape(0)), array.strides(0), array.strides(1)};
    // A stride along a side of one pixel is never followed, whatever numpy reports for it
    // (a transposed column has a row stride of 1). Give the library one it accepts.
    if (arg.width <= 1) arg.columnStride = 1;
    if (arg.height <= 1) arg.rowStride = arg.width;
    return arg;
}

} // namespace ovantra_python
