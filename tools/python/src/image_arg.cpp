/*
 * Checks a numpy array and describes its memory in the element units that the library counts in.
 * ImageFromArray tests type, byte order, shape, writability and strides in turn, raising on the
 * first failure, and copies no pixels: the result points into the caller's array. TypeOf maps the
 * dtype to a PixelType, and TypeName gives the name back for messages. At the end, strides that no
 * pixel access follows are replaced by consistent ones.
 */
#include "image_arg.h"

#include <pybind11/numpy.h>

#include <limits>
#include <optional>

namespace py = pybind11;

namespace ovantra_python {

namespace {

// Goes by kind and item size, not by numpy's type number, so two C integer types of equal size
// give one PixelType. Other sizes, such as float16, and other kinds, such as complex, give
// nullopt.
std::optional<PixelType> TypeOf(const py::dtype& dtype) {
    const auto size = dtype.itemsize();
    switch (dtype.kind()) {
    case 'b': return PixelType::Bool;
    case 'i':
        if (size == 1) return PixelType::Int8;
        if (size == 2) return PixelType::Int16;
        if (size == 4) return PixelType::Int32;
        if (size == 8) return PixelType::Int64;
        break;
    case 'u':
        if (size == 1) return PixelType::UInt8;
        if (size == 2) return PixelType::UInt16;
        if (size == 4) return PixelType::UInt32;
        if (size == 8) return PixelType::UInt64;
        break;
    case 'f':
        if (size == 4) return PixelType::Float32;
        if (size == 8) return PixelType::Float64;
        break;
    default: break;
    }
    return std::nullopt;
}

constexpr const char* Supported =
    "bool, int8 ... int64, uint8 ... uint64, float32 or float64";

} // namespace

const char* TypeName(PixelType type) {
    switch (type) {
    case PixelType::Bool: return "bool";
    case PixelType::Int8: return "int8";
    case PixelType::Int16: return "int16";
    case PixelType::Int32: return "int32";
    case PixelType::Int64: return "int64";
    case PixelType::UInt8: return "uint8";
    case PixelType::UInt16: return "uint16";
    case PixelType::UInt32: return "uint32";
    case PixelType::UInt64: return "uint64";
    case PixelType::Float32: return "float32";
    case PixelType::Float64: break;
    }
    return "float64";
}

ImageArg ImageFromArray(const py::handle& image, const std::string& function) {
    const std::string prefix = function + ": image: ";
    if (!py::isinstance<py::array>(image)) {
        throw py::type_error(prefix + "expected a numpy.ndarray, got " +
                             std::string(py::str(py::type::of(image).attr("__name__"))));
    }
    // Borrows a reference without converting, so mutable_data below is the caller's own memory and
    // drawing shows in their array.
    auto array = py::reinterpret_borrow<py::array>(image);
    const py::dtype dtype = array.dtype();
    const std::optional<PixelType> type = TypeOf(dtype);
    if (!type) {
        throw py::type_error(prefix + "dtype " + std::string(py::str(py::object(dtype))) +
                             " is not drawn; expected " + Supported);
    }
    // TypeOf cannot catch this: a byte-swapped dtype has the same kind and item size as the native
    // one.
    if (!dtype.attr("isnative").cast<bool>()) {
        throw py::type_error(prefix + "dtype " + std::string(py::str(py::object(dtype))) +
                             " is not in the machine's byte order");
    }
    const py::ssize_t dims = array.ndim();
    if (dims != 2 && dims != 3) {
        throw py::value_error(prefix + "expected a 2-D array (H x W) or a 3-D one (H x W x C), got " +
                              std::to_string(dims) + "-D");
    }
    const py::ssize_t channels = dims == 3 ? array.shape(2) : 1;
    if (channels < 1 || channels > 4) {
        throw py::value_error(prefix + "expected 1 ... 4 channels, got " +
                              std::to_string(channels));
    }
    if (!array.writeable()) throw py::value_error(prefix + "the array is read-only");
    // This bound also makes the casts of width and height to int32 below lossless.
    constexpr py::ssize_t MaxSide = std::numeric_limits<std::int32_t>::max();
    if (array.shape(0) > MaxSide || array.shape(1) > MaxSide) {
        throw py::value_error(prefix + "a side is longer than 2^31 - 1 pixels");
    }

    const py::ssize_t item = dtype.itemsize();
    py::ssize_t strides[3] = {0, 0, 0};
    for (py::ssize_t axis = 0; axis < dims; ++axis) {
        // Negative strides of reversed views pass: -8 bytes of float32 become -2 elements. A
        // float32 field in packed 6-byte records fails, as 6 % 4 is 2.
        if (array.strides(axis) % item != 0) {
            throw py::value_error(prefix + "its byte strides are not multiples of its item size, " +
                                  std::to_string(item) + " (an unaligned view)");
        }
        strides[axis] = array.strides(axis) / item;
        // Two pixels or channels at one address would each be drawn over the other.
        if (strides[axis] == 0 && array.shape(axis) > 1 && array.size() != 0) {
            throw py::value_error(prefix + "its pixels share memory (a stride of 0)");
        }
    }

    // numpy's axis 0 is the row, so the width comes from shape(1) and the height from shape(0).
    ImageArg arg{*type,
                 array.mutable_data(),
                 static_cast<std::int32_t>(array.shape(1)),
                 static_cast<std::int32_t>(array.shape(0)),
                 strides[0],
                 strides[1],
                 static_cast<std::int32_t>(channels),
                 dims == 3 ? strides[2] : 1};
    // A stride along a side of one is never followed, whatever numpy reports for it (a
    // transposed column has a row stride of 1). Give the library ones that it accepts.
    // A pixel's reach: the elements from its first channel to its last.
    if (arg.channels == 1) arg.channelStride = 1;
    // The channel stride may be negative, so its size counts: 3 channels at stride -2 reach over 2
    // * 2 + 1 = 5 elements. One channel gives 1.
    const std::ptrdiff_t reach =
        (arg.channels - 1) * (arg.channelStride < 0 ? -arg.channelStride : arg.channelStride) + 1;
    // Must come before the row stride, which is computed from the pixel stride.
    if (arg.width <= 1) arg.pixelStride = reach;
    if (arg.height <= 1) {
        const std::ptrdiff_t step = arg.pixelStride < 0 ? -arg.pixelStride : arg.pixelStride;
        // The elements that one row covers: width 5, pixel stride -3 and reach 3 give 4 * 3 + 3 =
        // 15. A width of 0 gives just the reach, not a negative step count.
        arg.rowStride = (arg.width > 0 ? arg.width - 1 : 0) * step + reach;
    }
    return arg;
}

} // namespace ovantra_python
