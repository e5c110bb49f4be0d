// fill, outline, outline_xor and fill_outlined: one ellipse, all arguments checked before a
// pixel is written, drawn with the GIL released.
#pragma once

#include <pybind11/pybind11.h>

namespace ovantra_python {

enum class Shape { Fill, Outline, OutlineXor, FillOutlined };

struct EllipseArgs {
    pybind11::handle cx;
    pybind11::handle cy;
    pybind11::handle a;
    pybind11::handle b;
    pybind11::handle angle;
};

// How to draw: op is "xor" for OutlineXor; rule "trace" or "centres"; width None, or under the
// centre rule the width of the ring that the outline becomes.
struct DrawingArgs {
    pybind11::handle op;
    pybind11::handle rule;
    pybind11::handle width;
};

// first is the colour (the fill colour of FillOutlined, whose outline colour is second).
void DrawSingle(Shape shape, const pybind11::handle& image, const EllipseArgs& ellipse,
                const pybind11::handle& first, const pybind11::handle& second,
                const DrawingArgs& how);

} // namespace ovantra_python
