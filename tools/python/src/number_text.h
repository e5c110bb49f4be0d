// Numbers as messages show them: the shortest text that reads back as the same double.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace ovantra_python {

inline std::string Text(double value) {
    if (std::isnan(value)) return "nan";
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

} // namespace ovantra_python
