#include "single.h"

#include "colour_arg.h"
#include "ellipse_arg.h"
#include "image_arg.h"
#include "library_colour.h"
#include "op_arg.h"

#include <ovantra/ovantra.h>

#include <string>

namespace py = pybind11;

namespace ovantra_python {

namespace {

const char* FunctionName(Shape shape) {
    switch (shape) {
    case Shape::Fill: return "fill";
    case Shape::Outline: return "outline";
    case Shape::OutlineXor: return "outline_xor";
    case Shape::FillOutlined: break;
    }
    return "fill_outlined";
}

} // namespace

void DrawSingle(Shape shape, const py::handle& image, const EllipseArgs& ellipse,
                const py::handle& first, const py::handle& second, const py::handle& op) {
    const std::string function = FunctionName(shape);
    const ImageArg target = ImageFromArray(image, function);
    const ovantra::Ellipse e = CheckedEllipse(
        NumberArg(ellipse.cx, function, "cx"), NumberArg(ellipse.cy, function, "cy"),
        NumberArg(ellipse.a, function, "a"), NumberArg(ellipse.b, function, "b"),
        NumberArg(ellipse.angle, function, "angle"), function);
    // outline_xor's op is always "xor", checked against the image like any other.
    const ovantra::Op how = OpFromObject(op, target, function);
    WithElementType(target.type, [&](auto tag) {
        using T = typename decltype(tag)::Type;
        const bool pair = shape == Shape::FillOutlined;
        const auto colour = LibraryColour(
            ColourFromObject<T>(first, target, function + (pair ? ": fill" : ": colour")));
        const auto outline = pair ? LibraryColour(ColourFromObject<T>(second, target,
                                                                      function + ": outline"))
                                  : colour;
        if (target.Empty()) return;
        const ovantra::BasicImageRef<T> ref = target.Ref<T>();
        try {
            py::gil_scoped_release unlocked;
            switch (shape) {
            case Shape::Fill: ovantra::Fill(ref, e, colour, how); break;
            case Shape::Outline: ovantra::Outline(ref, e, colour, how); break;
            case Shape::OutlineXor: ovantra::OutlineXor(ref, e, colour); break;
            case Shape::FillOutlined: ovantra::FillOutlined(ref, e, colour, outline, how); break;
            }
        } catch (const ovantra::Error& error) {
            throw ovantra::Error(PythonMessage(error.what(), function));
        }
    });
}

} // namespace ovantra_python
