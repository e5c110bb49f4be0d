/*
 * Turns a Python object into one pixel value per channel of an image, or throws with a message
 * that starts with the caller's where text. ColourFromObject has ParseNumber sort each scalar into
 * a Number, then ColourFromNumber passes it to the integer, unsigned or float converter, and these
 * check the range before casting. The three converters can also be called directly, with no Python
 * object involved. Range failures end in Refuse, while wrong kinds of object raise TypeError.
 */
#include "colour_arg.h"

#include <ovantra/ovantra.h>

#include "number_text.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace ovantra_python {

namespace {

// The type is needed beside T because bool images have no T of their own among the instantiations
// below, so the limits of T would give too wide a range.
template <class T>
std::string RangeText(PixelType type) {
    if (type == PixelType::Bool) return "0 or 1";
    if constexpr (std::is_floating_point_v<T>) {
        return "a finite value within +-" + Text(std::numeric_limits<T>::max()) + ", or +-inf";
    } else {
        return std::to_string(std::numeric_limits<T>::min()) + " ... " +
               std::to_string(std::numeric_limits<T>::max());
    }
}

// For a UInt8 image and the value 300, the message ends "300 is not a palette index (0 ... 255)".
template <class T>
[[noreturn]] void Refuse(const std::string& where, const std::string& value, PixelType type) {
    const std::string what =
        type == PixelType::UInt8 ? "a palette index" : std::string("a ") + TypeName(type) + " value";
    throw ovantra::Error(where + ": " + value + " is not " + what + " (" + RangeText<T>(type) + ")");
}

// The numbers Python and numpy hand over: bool, int (any size) and float scalars.
struct Number {
    // Tells which of the value fields below holds the number. Unsigned is used only for integers
    // above the long long maximum.
    enum class Kind { Integer, Unsigned, Float } kind;
    long long integer = 0;
    unsigned long long unsignedInteger = 0;
    double real = 0;
    bool isBool = false;
};

struct NumpyTypes {
    py::object integer;
    py::object floating;
    py::object boolean;
};

const NumpyTypes& Numpy() {
    // Kept for the life of the process: the module holds numpy imported anyway.
    static const NumpyTypes* types = [] {
        const py::module_ numpy = py::module_::import("numpy");
        // Never deleted, so no Python reference is released during static destruction, when the
        // interpreter may already be gone. If the import throws, the static stays uninitialised
        // and the next call tries again.
        return new NumpyTypes{numpy.attr("integer"), numpy.attr("floating"), numpy.attr("bool_")};
    }();
    return *types;
}

// Returns false, with no Python error pending, when value is not a number, so the caller can try
// other forms. An integer too large for every representation is refused here, because Number could
// not carry it.
template <class T>
bool ParseNumber(const py::handle& value, Number& out, PixelType type, const std::string& where) {
    const NumpyTypes& numpy = Numpy();
    // Must come before the integer test: Python's bool is a subclass of int, so PyLong_Check
    // accepts True as well.
    if (PyBool_Check(value.ptr()) || py::isinstance(value, numpy.boolean)) {
        out = {Number::Kind::Integer, value.cast<bool>() ? 1 : 0, 0, 0, true};
        return true;
    }
    if (PyLong_Check(value.ptr()) || py::isinstance(value, numpy.integer)) {
        // Gives a real Python int for numpy integers too, which the PyLong calls below require.
        // The result is a new reference, hence the steal, and null means a Python error is set.
        const py::int_ whole = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
        if (!whole) throw py::error_already_set();
        int overflow = 0;
        // On overflow this sets the flag to 1 or -1 by the sign of the number and raises no Python
        // error.
        const long long small = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
        if (overflow == 0) {
            out = {Number::Kind::Integer, small, 0, 0, false};
            return true;
        }
        if (overflow > 0) {
            // Covers 2^63 to 2^64 - 1, the upper half of uint64: 9223372036854775808 overflows
            // long long but fits here.
            const unsigned long long large = PyLong_AsUnsignedLongLong(whole.ptr());
            if (!PyErr_Occurred()) {
                out = {Number::Kind::Unsigned, 0, large, 0, false};
                return true;
            }
            // The pending OverflowError has to go before further Python calls are made.
            PyErr_Clear();
        }
        // Float images also take integers beyond 64 bits: 10**30 becomes a double, while 10**400
        // exceeds double and goes on to Refuse.
        if constexpr (std::is_floating_point_v<T>) {
            const double real = PyLong_AsDouble(whole.ptr());
            if (!PyErr_Occurred()) {
                out = {Number::Kind::Float, 0, 0, real, false};
                return true;
            }
            PyErr_Clear();
        }
        Refuse<T>(where, py::str(py::object(whole)), type);
    }
    // numpy's float64 derives from Python's float, but float32 and float16 do not and need the
    // second test.
    if (PyFloat_Check(value.ptr()) || py::isinstance(value, numpy.floating)) {
        out = {Number::Kind::Float, 0, 0, value.cast<double>(), false};
        return true;
    }
    return false;
}

// value is the original object and serves only for the text of the TypeError.
template <class T>
T ColourFromNumber(const Number& number, const py::handle& value, PixelType type,
                   const std::string& where) {
    switch (number.kind) {
    case Number::Kind::Integer: return ColourFromInteger<T>(number.integer, type, where);
    case Number::Kind::Unsigned: return ColourFromUnsigned<T>(number.unsignedInteger, type, where);
    case Number::Kind::Float: break;
    }
    if constexpr (!std::is_floating_point_v<T>) {
        // A float is refused outright, not only when it has a fraction: it is a sign of a
        // mix-up (a normalised intensity drawn into a label image) that rounding would hide.
        throw py::type_error(where + ": " + std::string(py::repr(value)) + " is a float; a " +
                             TypeName(type) + " image takes integers");
    }
    return ColourFromFloat<T>(number.real, type, where);
}

} // namespace

namespace {

// A whole number of either signedness, in range of T (0 or 1 for bool images).
template <class T, class Whole> T ColourFromWhole(Whole value, PixelType type, const std::string& where) {
    // No range check is needed, as even the largest 64-bit integer, about 1.8e19, is far below the
    // float maximum of about 3.4e38.
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(value);
    } else {
        // std::in_range compares by mathematical value, so -1 is not taken for a large unsigned
        // number when the signedness differs.
        if (!std::in_range<T>(value) || (type == PixelType::Bool && value > 1)) {
            Refuse<T>(where, std::to_string(value), type);
        }
        return static_cast<T>(value);
    }
}

} // namespace

template <class T>
T ColourFromInteger(long long value, PixelType type, const std::string& where) {
    return ColourFromWhole<T>(value, type, where);
}

template <class T>
T ColourFromUnsigned(unsigned long long value, PixelType type, const std::string& where) {
    return ColourFromWhole<T>(value, type, where);
}

// Unlike a Python float argument, which ColourFromNumber rejects for integer images, a whole float
// passes here: 3.0 gives 3, and 2.5 is refused.
template <class T>
T ColourFromFloat(double value, PixelType type, const std::string& where) {
    if constexpr (std::is_floating_point_v<T>) {
        // Only a finite value beyond the type's range is refused: it would turn into infinity.
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<T>::max()) {
            // For a float image 1e39 ends here, while NaN and the infinities pass through
            // unchanged.
            Refuse<T>(where, Text(value), type);
        }
        return static_cast<T>(value);
    } else {
        // Both limits are powers of two, exact in a double: [-2^digits or 0, 2^digits).
        constexpr double Low = static_cast<double>(std::numeric_limits<T>::min());
        // The bound is exclusive because the int64 maximum, 2^63 - 1, is not exact in a double and
        // would round up to 2^63. For uint8, digits is 8 and the bound 256.
        const double high = type == PixelType::Bool
                                ? 2.0
                                : std::ldexp(1.0, std::numeric_limits<T>::digits);
        // Written as a negated conjunction so that NaN, which fails every comparison, is refused.
        // The check must precede the cast, which is undefined for values out of range.
        if (!(value >= Low && value < high && value == std::floor(value))) {
            Refuse<T>(where, Text(value), type);
        }
        return static_cast<T>(value);
    }
}

template <class T>
Colour<T> ColourFromObject(const py::handle& colour, const ImageArg& image,
                           const std::string& where) {
    Colour<T> out;
    out.count = image.channels;
    Number number;
    if (ParseNumber<T>(colour, number, image.type, where)) {
        // Fills all four entries, including those past count.
        out.values.fill(ColourFromNumber<T>(number, colour, image.type, where));
        return out;
    }
    // A 0-d array is one number, as numpy's reductions return them.
    if (py::isinstance<py::array>(colour) && py::reinterpret_borrow<py::array>(colour).ndim() == 0) {
        // Has to come before the sequence test: arrays support the sequence protocol, but asking a
        // 0-d array for its length raises an error.
        return ColourFromObject<T>(colour.attr("item")(), image, where);
    }
    // Text and bytes are sequences too; without this, b"abc" would pass as the three numbers 97,
    // 98 and 99.
    const bool text = PyUnicode_Check(colour.ptr()) || PyBytes_Check(colour.ptr());
    if (!text && PySequence_Check(colour.ptr())) {
        const auto values = py::reinterpret_borrow<py::sequence>(colour);
        const auto count = static_cast<std::int32_t>(values.size());
        // A single channel accepts a sequence of one, so [7] and 7 give the same colour. An empty
        // sequence is refused here as having 0 values.
        if (count != image.channels) {
            throw ovantra::Error(where + ": " + std::to_string(count) + " values for an image of " +
                                 std::to_string(image.channels) + " channel" +
                                 (image.channels == 1 ? "" : "s"));
        }
        for (std::int32_t c = 0; c < count; ++c) {
            const py::object value = values[static_cast<std::size_t>(c)];
            // Names the element in messages, as in "fill: colour[1]".
            const std::string place = where + "[" + std::to_string(c) + "]";
            // Elements must be plain scalars; a nested sequence is not unpacked and raises
            // TypeError.
            if (!ParseNumber<T>(value, number, image.type, place)) {
                throw py::type_error(place + ": expected a number, got " +
                                     std::string(py::str(py::type::of(value).attr("__name__"))));
            }
            out.values[static_cast<std::size_t>(c)] =
                ColourFromNumber<T>(number, value, image.type, place);
        }
        return out;
    }
    throw py::type_error(where + ": expected a number" +
                         (image.channels == 1
                              ? std::string()
                              : " or " + std::to_string(image.channels) + " numbers, one per channel") +
                         ", got " + std::string(py::str(py::type::of(colour).attr("__name__"))));
}

// The template bodies are visible only in this source file, so other translation units can link
// only to the types instantiated here. A new element type needs its own line below.
#define OVANTRA_PYTHON_COLOURS(T)                                                                 \
    template Colour<T> ColourFromObject<T>(const py::handle&, const ImageArg&, const std::string&); \
    template T ColourFromInteger<T>(long long, PixelType, const std::string&);                    \
    template T ColourFromUnsigned<T>(unsigned long long, PixelType, const std::string&);          \
    template T ColourFromFloat<T>(double, PixelType, const std::string&);

OVANTRA_PYTHON_COLOURS(std::int8_t)
OVANTRA_PYTHON_COLOURS(std::int16_t)
OVANTRA_PYTHON_COLOURS(std::int32_t)
OVANTRA_PYTHON_COLOURS(std::int64_t)
OVANTRA_PYTHON_COLOURS(std::uint8_t)
OVANTRA_PYTHON_COLOURS(std::uint16_t)
OVANTRA_PYTHON_COLOURS(std::uint32_t)
OVANTRA_PYTHON_COLOURS(std::uint64_t)
OVANTRA_PYTHON_COLOURS(float)
OVANTRA_PYTHON_COLOURS(double)

#undef OVANTRA_PYTHON_COLOURS

} // namespace ovantra_python
