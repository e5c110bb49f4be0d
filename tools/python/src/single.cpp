/*
 * Draws one ellipse in four steps: convert the Python arguments, choose the element type, convert
 * the colours to it, then draw without the GIL. DrawSingle fills exactly one of two optional
 * ellipses according to the rule, and that choice later selects DrawTrace or DrawCentres. Errors
 * thrown while drawing are caught, reworded and thrown again once the GIL is held.
 */
#include "single.h"

#include "colour_arg.h"
#include "ellipse_arg.h"
#include "image_arg.h"
#include "library_colour.h"
#include "op_arg.h"
#include "rule_arg.h"

#include <ovantra/ovantra.h>

#include <optional>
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

// The centre rule's drawing; with a ring width, the outline is Ring's ring around e.
template <class T>
void DrawCentres(Shape shape, ovantra::BasicImageRef<T> ref, const ovantra::SubpixelEllipse& e,
                 std::optional<double> width, ovantra::BasicColour<T> colour,
                 ovantra::BasicColour<T> outline, ovantra::Op op) {
    // Without a width, each shape has its own library call; OutlineXor takes no op because the
    // operation is part of the function.
    if (!width) {
        switch (shape) {
        case Shape::Fill: ovantra::Fill(ref, e, colour, op); break;
        case Shape::Outline: ovantra::Outline(ref, e, colour, op); break;
        case Shape::OutlineXor: ovantra::OutlineXor(ref, e, colour); break;
        case Shape::FillOutlined: ovantra::FillOutlined(ref, e, colour, outline, op); break;
        }
        return;
    }
    switch (shape) {
    case Shape::Fill: ovantra::Fill(ref, e, colour, op); break;
    // Ring has no xor variant here, so OutlineXor depends on the caller passing Op::Xor; any other
    // op would draw a plain ring.
    case Shape::Outline:
    case Shape::OutlineXor: ovantra::Ring(ref, e, *width, colour, op); break;
    case Shape::FillOutlined:
        // The order matters: the ring straddles the ellipse's edge, so its inner half overlaps the
        // fill. With Set the outline colour must come last to win there; with Or and Xor the two
        // colours combine in the overlap.
        ovantra::Fill(ref, e, colour, op);
        ovantra::Ring(ref, e, *width, outline, op);
        break;
    }
}

// No width parameter, because RingWidthFromObject refuses one under this rule.
template <class T>
void DrawTrace(Shape shape, ovantra::BasicImageRef<T> ref, const ovantra::Ellipse& e,
               ovantra::BasicColour<T> colour, ovantra::BasicColour<T> outline, ovantra::Op op) {
    switch (shape) {
    case Shape::Fill: ovantra::Fill(ref, e, colour, op); break;
    case Shape::Outline: ovantra::Outline(ref, e, colour, op); break;
    case Shape::OutlineXor: ovantra::OutlineXor(ref, e, colour); break;
    case Shape::FillOutlined: ovantra::FillOutlined(ref, e, colour, outline, op); break;
    }
}

} // namespace

void DrawSingle(Shape shape, const py::handle& image, const EllipseArgs& ellipse,
                const py::handle& first, const py::handle& second, const DrawingArgs& how) {
    const std::string function = FunctionName(shape);
    // Converted first because the op check and the colour conversion both depend on the image's
    // element type.
    const ImageArg target = ImageFromArray(image, function);
    const double cx = NumberArg(ellipse.cx, function, "cx"), cy = NumberArg(ellipse.cy, function, "cy");
    const double a = NumberArg(ellipse.a, function, "a"), b = NumberArg(ellipse.b, function, "b");
    const double angle = NumberArg(ellipse.angle, function, "angle");
    const Rule rule = RuleFromObject(how.rule, function);
    const std::optional<double> width = RingWidthFromObject(how.width, rule, function);
    std::optional<ovantra::Ellipse> traced;
    std::optional<ovantra::SubpixelEllipse> centred;
    if (rule == Rule::Trace) {
        traced = CheckedEllipse(cx, cy, a, b, angle, function);
    } else {
        centred = CheckedSubpixel(cx, cy, a, b, angle, function);
        // A width can be present only under the centre rule, and its check needs the ellipse that
        // was just checked.
        if (width) CheckRing(*centred, *width, function);
    }
    // outline_xor's op is always "xor", checked against the image like any other.
    const ovantra::Op op = OpFromObject(how.op, target, function);
    // The lambda is instantiated once per element type, so colours and pixels share the same T.
    // Bool images arrive here as std::uint8_t.
    WithElementType(target.type, [&](auto tag) {
        using T = typename decltype(tag)::Type;
        const bool pair = shape == Shape::FillOutlined;
        const auto colour = LibraryColour(
            ColourFromObject<T>(first, target, function + (pair ? ": fill" : ": colour")));
        // For the other three shapes second is never looked at, and the copy of colour only fills
        // a parameter they do not use.
        const auto outline = pair ? LibraryColour(ColourFromObject<T>(second, target,
                                                                      function + ": outline"))
                                  : colour;
        // Placed after the colour conversion, so a bad colour is refused even when there is no
        // pixel to draw.
        if (target.Empty()) return;
        const ovantra::BasicImageRef<T> ref = target.Ref<T>();
        try {
            // Declared inside the try block so that unwinding takes the GIL back before the
            // handler runs. No Python object may be touched while it lives.
            py::gil_scoped_release unlocked;
            if (traced) DrawTrace(shape, ref, *traced, colour, outline, op);
            else DrawCentres(shape, ref, *centred, width, colour, outline, op);
        } catch (const ovantra::Error& error) {
            throw ovantra::Error(PythonMessage(error.what(), function));
        }
    });
}

} // namespace ovantra_python
