// The element types an image array may hold, and the one switch that turns a run-time type
// into the library's template argument. bool arrays are drawn as their bytes, 0 or 1.
#pragma once

#include <cstdint>
#include <string>

namespace ovantra_python {

enum class PixelType {
    Bool,
    Int8,
    Int16,
    Int32,
    Int64,
    UInt8,
    UInt16,
    UInt32,
    UInt64,
    Float32,
    Float64,
};

template <class T>
struct TypeTag {
    using Type = T;
};

// numpy's name of the type, as messages show it.
const char* TypeName(PixelType type);

inline bool IsFloat(PixelType type) {
    return type == PixelType::Float32 || type == PixelType::Float64;
}

// Calls f(TypeTag<T>{}) with the element type of an array of the given type.
template <class F>
decltype(auto) WithElementType(PixelType type, F&& f) {
    switch (type) {
    case PixelType::Bool: return f(TypeTag<std::uint8_t>{});
    case PixelType::Int8: return f(TypeTag<std::int8_t>{});
    case PixelType::Int16: return f(TypeTag<std::int16_t>{});
    case PixelType::Int32: return f(TypeTag<std::int32_t>{});
    case PixelType::Int64: return f(TypeTag<std::int64_t>{});
    case PixelType::UInt8: return f(TypeTag<std::uint8_t>{});
    case PixelType::UInt16: return f(TypeTag<std::uint16_t>{});
    case PixelType::UInt32: return f(TypeTag<std::uint32_t>{});
    case PixelType::UInt64: return f(TypeTag<std::uint64_t>{});
    case PixelType::Float32: return f(TypeTag<float>{});
    case PixelType::Float64: break;
    }
    return f(TypeTag<double>{});
}

} // namespace ovantra_python
