// Ovantra: exact rotated ellipses, outlined, XOR-ed or filled, on 8-bit images the caller owns.
//
// Every function draws the same pixels, bit for bit, on every machine and run: the midpoint
// trace behind them is carried in extended precision (64-bit significand, round to nearest
// even), by the x87 unit on x86-64 and by the same arithmetic in software elsewhere. Drawing is
// clipped to the image, so an ellipse may lie partly or wholly outside it and its centre may be
// anywhere in the int32 range.
//
// Arguments are checked before anything is written. A check that fails throws ovantra::Error,
// whose message names the function and the field ("ovantra::Fill: ellipse.b is 0; ..."), and
// leaves the image untouched. No other exception leaves these functions, whatever the input,
// except std::bad_alloc when memory runs out: a fill needs at most 8 bytes per image row, taken
// from the heap only when that is more than 4 KB, and FillSpans returns a list of rows. A call
// keeps up to 32 KB of traced points on the stack.
//
// Floating point: each call saves the caller's floating-point environment, draws in its own
// (extended precision, round to nearest, every exception masked) and restores the caller's
// before it returns or throws. Rounding modes, precision, exception masks and pending flags are
// never changed for the caller, and the pixels do not depend on them.
//
// Threads: the functions keep no state. Separate images may be drawn from separate threads at
// once; two threads must not draw into overlapping pixels at the same time.
#pragma once

#include <ovantra/version.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ovantra {

// 8-bit pixels the caller owns: pixel (x, y) is pixels[y * stride + x], y = 0 the top row, as in
// image files; stride may be negative (bottom-up memory).
//
// Checked: width >= 0 and height >= 0; pixels is not null unless the image is empty (width or
// height 0); |stride| >= width; and (height - 1) * |stride| + width fits a std::ptrdiff_t.
// Not checkable, so the caller's to keep: pixel (x, y) is writable memory for every
// 0 <= x < width and 0 <= y < height. Nothing else is read or written.
struct ImageRef {
    std::uint8_t* pixels;
    std::int32_t width;
    std::int32_t height;
    std::ptrdiff_t stride;
};

// Centre pixel (cx, cy) in image coordinates; semi-axes a and b in pixels, in either order;
// angle in radians turning the a-axis counter-clockwise as seen on screen.
//
// Checked: a and b are finite and MinSemiAxis <= a, b <= MaxSemiAxis; angle is finite. Any cx
// and cy are allowed. b > a draws the same ellipse as {cx, cy, b, a, angle + pi / 2}.
struct Ellipse {
    std::int32_t cx;
    std::int32_t cy;
    double a;
    double b;
    double angle;
};

// One row of a filled ellipse: pixels x0 ... x1 (inclusive) of row y; x0 <= x1.
struct Span {
    std::int32_t y;
    std::int32_t x0;
    std::int32_t x1;
};

// What Draw paints, each colour only when it is given.
struct Paint {
    std::optional<std::uint8_t> fill;       // the inside, up to and including the outline
    std::optional<std::uint8_t> outline;    // the outline, set
    std::optional<std::uint8_t> xorOutline; // the outline, XOR-ed
};

// Pixels x0 ... x1 of rows y0 ... y1, inclusive, in image coordinates. 64-bit: a box may reach
// beyond the int32 range where the image cannot.
struct Box {
    std::int64_t x0;
    std::int64_t y0;
    std::int64_t x1;
    std::int64_t y1;
};

// Semi-axes below half a pixel are refused: such an ellipse is thinner than one pixel row, and
// at the largest sizes its set-up would lose the precision that exactness rests on.
inline constexpr double MinSemiAxis = 0.5;
inline constexpr double MaxSemiAxis = 1048576.0; // 2^20

// Thrown for a failed argument check; what() names the function and the field.
class [[gnu::visibility("default")]] Error : public std::invalid_argument {
public:
    explicit Error(const std::string& message);
    ~Error() override;
};

// Fills the ellipse with colour: every row from its left to its right edge.
[[gnu::visibility("default")]] void Fill(ImageRef image, const Ellipse& e, std::uint8_t colour);

// Sets the pixels of the ellipse's outline to colour.
[[gnu::visibility("default")]] void Outline(ImageRef image, const Ellipse& e, std::uint8_t colour);

// XORs the outline's pixels with colour, so that drawing the same outline twice restores the
// image. A pixel that the outline passes twice (the top and bottom pixels, and pixels at the
// sharp tips of thin ellipses) is XOR-ed twice and keeps its value.
[[gnu::visibility("default")]] void OutlineXor(ImageRef image, const Ellipse& e,
                                               std::uint8_t colour);

// Fill with fill, then Outline with outline: the same pixels as the two calls, from one set-up.
[[gnu::visibility("default")]] void FillOutlined(ImageRef image, const Ellipse& e,
                                                 std::uint8_t fill, std::uint8_t outline);

// The one rule for a painted ellipse, as in an ellipse list: the fill first, then the outline
// (FillOutlined when both are given, which traces once), then the XOR outline. An empty paint
// checks the arguments and draws nothing.
[[gnu::visibility("default")]] void Draw(ImageRef image, const Ellipse& e, const Paint& paint);

// A box that holds every pixel that any function here may write for e, on an image large
// enough to hold it (drawing clips it to the image): the box of the trace's key points, which
// the drawing reaches on each side, but for the tips of very thin or huge ellipses, where it may
// fall up to two pixels short. Callers cull and tile with it: an image that does not meet the
// box is left untouched by e. Throws Error as the drawing functions do ("ovantra::Bounds: ...").
[[gnu::visibility("default")]] Box Bounds(const Ellipse& e);

// The rows that Fill sets on an unbounded image, top row first, not clipped. Besides the
// ellipse checks, throws Error when a span would reach beyond the int32 range (a centre within
// about a of the int32 limits).
[[gnu::visibility("default")]] std::vector<Span> FillSpans(const Ellipse& e);

// The library's version, "MAJOR.MINOR.PATCH". It equals OVANTRA_VERSION_STRING of the headers
// that the library was built with; a program may compare the two to find a mismatched install.
[[gnu::visibility("default")]] const char* Version() noexcept;

} // namespace ovantra
