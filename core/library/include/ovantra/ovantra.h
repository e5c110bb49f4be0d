// Ovantra: exact rotated ellipses, outlined, XOR-ed or filled, on images the caller owns: pixels
// of any integer or floating-point type, one to four channels, any strides.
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
#include <type_traits>
#include <vector>

namespace ovantra {

namespace detail {

// The element types that an image may have; naming an image or colour of any other type fails
// to compile.
template <class T>
inline constexpr bool IsPixelType =
    std::is_same_v<T, std::int8_t> || std::is_same_v<T, std::int16_t> ||
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::uint16_t> ||
    std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::uint64_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double>;

// T where template argument deduction does not look: a call's colour takes its type from the
// image, so that a plain value converts (Fill(image16, e, 5)). Not std::type_identity, which
// C++17 lacks.
template <class T> struct NonDeduced { using Type = T; };

} // namespace detail

// Pixels of element type T that the caller owns: std::int8_t ... std::int64_t, std::uint8_t ...
// std::uint64_t, float or double. Channel c of pixel (x, y) is the element
//
//     pixels[y * stride + x * pixelStride + c * channelStride]
//
// y = 0 the top row, as in image files. Strides count elements of T, not bytes, and may be
// negative (rows bottom up, columns mirrored, channels reversed). The defaults are one channel
// with adjacent pixels, so ImageRef{p, w, h, stride} is an 8-bit image as it always was. A view
// of some channels of a larger image (one channel of RGB: pixelStride 3) draws those alone.
//
// Checked always: width >= 0, height >= 0, 1 <= channels <= 4. Further, when the image is not
// empty (width and height > 0; an empty one draws nothing):
// - pixels is not null; pixelStride != 0; channelStride != 0 when channels > 1;
// - the elements span at most PTRDIFF_MAX bytes: ((height - 1) |stride| + (width - 1)
//   |pixelStride| + (channels - 1) |channelStride| + 1) * sizeof(T) <= PTRDIFF_MAX;
// - distinct pixels and channels are distinct elements, checked by this rule, which passes the
//   layouts that arrays produce (rows of interleaved pixels, their transposes and crops, planes of
//   one channel each). With a pixel's reach R = (channels - 1) |channelStride| + 1, one of
//     rows:     |pixelStride| >= R and |stride| >= (width - 1) |pixelStride| + R;
//     columns:  |pixelStride| > |stride| >= R and |pixelStride| >= (height - 1) |stride| + R;
//     planes:   channels > 1; rows or columns hold with R = 1; and |channelStride| >=
//               (width - 1) |pixelStride| + (height - 1) |stride| + 1.
//   For one channel with |pixelStride| 1 this is |stride| >= width, the rule of 8-bit images.
// Not checkable, so the caller's to keep: every element named above is writable memory, for
// 0 <= x < width, 0 <= y < height and 0 <= c < channels. Nothing else is read or written.
template <class T> struct BasicImageRef {
    static_assert(detail::IsPixelType<T>,
                  "ovantra: the pixel type must be one of std::int8_t, std::int16_t, "
                  "std::int32_t, std::int64_t, std::uint8_t, std::uint16_t, std::uint32_t, "
                  "std::uint64_t, float, double");
    T* pixels;
    std::int32_t width;
    std::int32_t height;
    std::ptrdiff_t stride;            // from a row to the one below it
    std::ptrdiff_t pixelStride = 1;   // from a pixel to its right neighbour
    std::int32_t channels = 1;        // 1 ... 4
    std::ptrdiff_t channelStride = 1; // from a channel to the next within a pixel
};

using ImageRef = BasicImageRef<std::uint8_t>;

// The value of each of 1 ... 4 channels. One value converts implicitly, so that a single-channel
// call reads Fill(image, e, 5). Channel c of a drawn pixel receives values[c]; channels must
// equal the image's channels, which is checked (Error), so a hand-set count outside 1 ... 4 is
// refused too.
template <class T> struct BasicColour {
    static_assert(detail::IsPixelType<T>,
                  "ovantra: the pixel type must be one of std::int8_t, std::int16_t, "
                  "std::int32_t, std::int64_t, std::uint8_t, std::uint16_t, std::uint32_t, "
                  "std::uint64_t, float, double");
    T values[4];
    std::int32_t channels;

    constexpr BasicColour(T value) noexcept : values{value, T(), T(), T()}, channels(1) {}
    constexpr BasicColour(T c0, T c1) noexcept : values{c0, c1, T(), T()}, channels(2) {}
    constexpr BasicColour(T c0, T c1, T c2) noexcept : values{c0, c1, c2, T()}, channels(3) {}
    constexpr BasicColour(T c0, T c1, T c2, T c3) noexcept : values{c0, c1, c2, c3}, channels(4) {}
};

using Colour = BasicColour<std::uint8_t>;

// How a colour meets a pixel's value. Xor and Or take integer pixels: on float and double
// images they are refused with Error.
enum class Op : std::uint8_t {
    Set, // the value becomes the colour
    Xor, // value ^= colour: the same drawing twice restores the image
    Or,  // value |= colour: the colour's bits are set, the others kept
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

// What Draw paints, each colour only when it is given; those left out of a braced list are not.
template <class T> struct BasicPaint {
    std::optional<BasicColour<T>> fill{};       // the inside, up to and including the outline
    std::optional<BasicColour<T>> outline{};    // the outline, set
    std::optional<BasicColour<T>> xorOutline{}; // the outline, XOR-ed: integer pixels only
    std::optional<BasicColour<T>> orFill{};     // bits OR-ed into the filled ellipse: integers only
};

using Paint = BasicPaint<std::uint8_t>;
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

namespace detail {
template <class T> using ColourOf = typename NonDeduced<BasicColour<T>>::Type;
} // namespace detail

// The drawing functions take images of every pixel type T, built into the library for each of
// them. The colour's type follows the image's, so a plain value converts. Besides the image and
// the ellipse, each checks that every colour has image.channels values and that op suits T
// (Xor and Or need integers), and throws Error naming the field otherwise, before anything is
// written.
//
// The pixels drawn are the same for every T, layout and op; only the values written differ. Each
// drawn pixel's channel c receives colour value c through op, all channels from one trace.

// Fills the ellipse with colour: every row from its left to its right edge.
template <class T>
[[gnu::visibility("default")]] void Fill(BasicImageRef<T> image, const Ellipse& e,
                                         detail::ColourOf<T> colour, Op op = Op::Set);

// Draws the ellipse's outline in colour. With Op::Xor a pixel that the outline passes twice (the
// top and bottom pixels, and pixels at the sharp tips of thin ellipses) is XOR-ed twice and keeps
// its value, so that drawing the same outline twice restores the image.
template <class T>
[[gnu::visibility("default")]] void Outline(BasicImageRef<T> image, const Ellipse& e,
                                            detail::ColourOf<T> colour, Op op = Op::Set);

// Outline with Op::Xor. Integer pixels only: float and double images are refused with Error.
template <class T>
[[gnu::visibility("default")]] void OutlineXor(BasicImageRef<T> image, const Ellipse& e,
                                               detail::ColourOf<T> colour);

// Fill with fill, then Outline with outline, both through op: the same writes as the two calls,
// from one set-up and, mostly, one trace.
template <class T>
[[gnu::visibility("default")]] void FillOutlined(BasicImageRef<T> image, const Ellipse& e,
                                                 detail::ColourOf<T> fill,
                                                 detail::ColourOf<T> outline, Op op = Op::Set);

// The one rule for a painted ellipse, as in an ellipse list: the fill first, then the outline
// (FillOutlined when both are given, which traces once), then orFill (Fill with Op::Or), then
// the XOR outline. Every colour is checked before the first pixel is drawn. An empty paint checks
// the image and the ellipse and draws nothing.
template <class T>
[[gnu::visibility("default")]] void Draw(BasicImageRef<T> image, const Ellipse& e,
                                         const BasicPaint<T>& paint);

// The 8-bit forms, where no template argument is deduced, so that an image given as a braced
// list, Fill({pixels, width, height, stride}, e, 5), still finds its type.
inline void Fill(ImageRef image, const Ellipse& e, Colour colour, Op op = Op::Set) {
    Fill<std::uint8_t>(image, e, colour, op);
}
inline void Outline(ImageRef image, const Ellipse& e, Colour colour, Op op = Op::Set) {
    Outline<std::uint8_t>(image, e, colour, op);
}
inline void OutlineXor(ImageRef image, const Ellipse& e, Colour colour) {
    OutlineXor<std::uint8_t>(image, e, colour);
}
inline void FillOutlined(ImageRef image, const Ellipse& e, Colour fill, Colour outline,
                         Op op = Op::Set) {
    FillOutlined<std::uint8_t>(image, e, fill, outline, op);
}
inline void Draw(ImageRef image, const Ellipse& e, const Paint& paint) {
    Draw<std::uint8_t>(image, e, paint);
}

// One entry of a list for DrawList: an ellipse and what to paint it with.
template <class T> struct ListItem {
    Ellipse ellipse;
    BasicPaint<T> paint;
};

// How DrawList shares out its work.
struct DrawListOptions {
    // Threads that draw, the calling one among them: 0 takes one per core
    // (std::thread::hardware_concurrency(), or 1 when that is unknown). Never more are used than
    // there are bands. A thread that the system refuses to start is done without: its bands go
    // to the others.
    std::uint32_t threads = 0;
    // Rows per band (the last band takes what is left), >= 0, checked (Error). 0 lets DrawList
    // choose: about four bands per thread (one for one thread), each of at most 2 MB of pixels
    // (width x channels x sizeof(T) bytes a row) so that it stays in a core's caches; then made
    // taller when the list's ellipses are, to four times the rows of their average box, so that
    // few of them cross from one band into the next (each band that an ellipse meets traces it
    // again); and never so tall that a thread has no band.
    std::int32_t bandHeight = 0;
    // Where the image lies in the picture that the items' coordinates refer to: its pixel (0, 0)
    // is the picture's (firstColumn, firstRow), so that a band or a tile of a larger picture
    // receives exactly its part of the whole drawing (the items are not moved, which for a
    // fractional centre would round it). 0 ... 2^31 - 1 each, checked (Error).
    std::int64_t firstColumn = 0;
    std::int64_t firstRow = 0;
};

// Draws items[0] ... items[count - 1] as Draw would draw them one after another, bit for bit
// (XOR and OR included), for any threads and bandHeight: the image is cut into bands of rows,
// each band's items (found once from their boxes, as Bounds gives them) are drawn in list order
// through a view of its rows, and the bands are shared among the threads.
//
// Checked first, before any pixel is written: the image (as Draw checks it), options.bandHeight,
// items not null unless count is 0, and every item as Draw checks it. The first refused item's
// Error names its index and field ("ovantra::DrawList: items[7].ellipse.a is 0; ...") and
// nothing is drawn. std::bad_alloc, from the bookkeeping (some 8 bytes for each item, and 8 more
// for each band it meets) or from a drawing thread, reaches the caller after every thread has
// stopped; when it comes from drawing, some bands may have been drawn and others not. No state
// is kept between calls; the caller's floating-point environment is kept as by every other call.
// Precondition, as for every call: no other thread draws into the image meanwhile.
template <class T>
[[gnu::visibility("default")]] void DrawList(BasicImageRef<T> image, const ListItem<T>* items,
                                             std::size_t count,
                                             const DrawListOptions& options = {});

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

// ---------------------------------------------------------------------------------------------
// The centre rule: a second rule beside the trace, chosen by the ellipse's type.
//
// Pixel (x, y) is filled exactly when its centre, the point (x, y), lies in the closed ellipse
//
//     Q(x - cx, y - cy) <= 1,   Q(dx, dy) = u^2 / a^2 + v^2 / b^2,
//     u = dx cos(angle) - dy sin(angle),   v = dx sin(angle) + dy cos(angle),
//
// in image coordinates (y down), so that the a-axis points along (cos angle, -sin angle): turned
// counter-clockwise as seen on screen, as the trace turns it. The centre is real-valued, so an
// ellipse may sit anywhere between pixels; the same semi-axes and angle that an Ellipse draws by
// the trace draw here by their pixel centres, usually a slightly different set.
//
// Exact: the set equals the real predicate on the given doubles, except for pixels whose
// |Q - 1| is below 2^-59 (1 + r), r = max(a, b) / min(a, b): at most 2^-40 for r <= 2^19. When
// the angle is a multiple of pi/2 (0, or a double within half of its own unit in the last place
// of some k pi/2, |angle| < 2^32), the predicate is decided exactly, without exceptions: a centre
// on the curve is inside. Angles of 2^32 or more are first brought into [0, pi) as the trace
// brings them, and the bound holds for that angle. Every machine and run draws the same pixels.
//
// Checked (Error otherwise): cx, cy, a, b and angle finite; 0 <= a, b <= MaxSemiAxis (a semi-axis
// of 0 draws nothing); cx - max(a, b) >= -2^31 and cx + max(a, b) < 2^31, and the same for cy,
// so that every pixel that may be filled has int32 coordinates. Unlike an Ellipse, no minimum
// semi-axis: an ellipse that holds no pixel centre draws nothing.
//
// These overloads take a SubpixelEllipse by its type alone, never from a braced list, which goes
// on meaning an Ellipse: Fill(image, {1, 2, 3, 4, 0.5}, 5) draws by the trace as it always did;
// Fill(image, SubpixelEllipse{1.5, 2, 3, 4, 0.5}, 5) draws by pixel centres.
struct SubpixelEllipse {
    double cx;
    double cy;
    double a;
    double b;
    double angle;
};

namespace detail {
template <class E>
using IfSubpixel = std::enable_if_t<std::is_same<E, SubpixelEllipse>::value, int>;

template <class T>
[[gnu::visibility("default")]] void CentreFill(BasicImageRef<T> image, const SubpixelEllipse& e,
                                               BasicColour<T> colour, Op op);
template <class T>
[[gnu::visibility("default")]] void CentreOutline(BasicImageRef<T> image,
                                                  const SubpixelEllipse& e,
                                                  BasicColour<T> colour, Op op);
template <class T>
[[gnu::visibility("default")]] void CentreOutlineXor(BasicImageRef<T> image,
                                                     const SubpixelEllipse& e,
                                                     BasicColour<T> colour);
template <class T>
[[gnu::visibility("default")]] void CentreFillOutlined(BasicImageRef<T> image,
                                                       const SubpixelEllipse& e,
                                                       BasicColour<T> fill,
                                                       BasicColour<T> outline, Op op);
template <class T>
[[gnu::visibility("default")]] void CentreDraw(BasicImageRef<T> image, const SubpixelEllipse& e,
                                               const BasicPaint<T>& paint);
[[gnu::visibility("default")]] Box CentreBounds(const SubpixelEllipse& e);
[[gnu::visibility("default")]] std::vector<Span> CentreFillSpans(const SubpixelEllipse& e);
} // namespace detail

// Fills the pixels whose centres lie in the ellipse: one span per row at most (the ellipse is
// convex).
template <class T, class E, detail::IfSubpixel<E> = 0>
void Fill(BasicImageRef<T> image, const E& e, detail::ColourOf<T> colour, Op op = Op::Set) {
    detail::CentreFill<T>(image, e, colour, op);
}

// The fill's boundary: every filled pixel with a horizontal or vertical neighbour outside the
// fill, each written once, so that Op::Xor twice restores the image.
template <class T, class E, detail::IfSubpixel<E> = 0>
void Outline(BasicImageRef<T> image, const E& e, detail::ColourOf<T> colour, Op op = Op::Set) {
    detail::CentreOutline<T>(image, e, colour, op);
}

// Outline with Op::Xor; integer pixels only (Error for float and double).
template <class T, class E, detail::IfSubpixel<E> = 0>
void OutlineXor(BasicImageRef<T> image, const E& e, detail::ColourOf<T> colour) {
    detail::CentreOutlineXor<T>(image, e, colour);
}

// Fill with fill, then Outline with outline, both through op: the same writes as the two calls.
template <class T, class E, detail::IfSubpixel<E> = 0>
void FillOutlined(BasicImageRef<T> image, const E& e, detail::ColourOf<T> fill,
                  detail::ColourOf<T> outline, Op op = Op::Set) {
    detail::CentreFillOutlined<T>(image, e, fill, outline, op);
}

// The painted ellipse by the centre rule, in the order Draw gives for an Ellipse: fill (with the
// outline, FillOutlined), outline, orFill, xorOutline; every colour checked first.
template <class T, class E, detail::IfSubpixel<E> = 0>
void Draw(BasicImageRef<T> image, const E& e, const BasicPaint<T>& paint) {
    detail::CentreDraw<T>(image, e, paint);
}

// The ring of width w between two ellipses of the same centre and angle: the pixels whose
// centres lie in the closed ellipse of semi-axes (a + w/2, b + w/2) and not in the closed one of
// (a - w/2, b - w/2), each semi-axis computed in double, rounded to nearest; the inner ellipse is
// empty once either of its semi-axes is 0 or less. It is a ring between two ellipses, not a curve
// at a constant distance from the ellipse: its width varies slightly around a thin one. At most
// two spans per row. Checked besides the ellipse: w finite and > 0, and the outer ellipse passes
// the checks above (its semi-axes at most MaxSemiAxis, its pixels in int32).
template <class T>
[[gnu::visibility("default")]] void Ring(BasicImageRef<T> image, const SubpixelEllipse& e,
                                         double width, detail::ColourOf<T> colour,
                                         Op op = Op::Set);

// One entry of a list drawn by the centre rule: an ellipse, what to paint it with, and how its
// outlines are drawn: width 0 makes paint.outline and paint.xorOutline the fill's boundary (as
// Outline draws it), a width > 0 the Ring of that width.
template <class T> struct CentreListItem {
    SubpixelEllipse ellipse;
    BasicPaint<T> paint;
    double width = 0;
};

// DrawList for the centre rule, with the trace's DrawList's contract: items[0] ... items[count -
// 1] drawn as Draw would draw them one after another (the outlines as Ring when an item's width
// is > 0: fill, outline, orFill, xorOutline), bit for bit for any threads and bandHeight; each
// checked first as Draw checks it (and Ring, for a width > 0; a width must be finite and >= 0),
// the first refused item named ("ovantra::DrawList: items[7].width is -1; ...") and nothing
// drawn.
template <class T>
[[gnu::visibility("default")]] void DrawList(BasicImageRef<T> image,
                                             const CentreListItem<T>* items, std::size_t count,
                                             const DrawListOptions& options = {});

// The smallest box that holds every pixel that Fill, Outline, FillOutlined, OutlineXor or Draw
// may write for e, on an image large enough to hold it: each side holds a filled pixel. When no
// pixel centre lies in the ellipse (a semi-axis of 0, or a small ellipse between centres) the box
// is empty: {0, 0, -1, -1}. A ring's pixels lie in the Bounds of its outer ellipse,
// {cx, cy, a + w/2, b + w/2, angle}. Throws Error as the drawing functions do.
template <class E, detail::IfSubpixel<E> = 0> Box Bounds(const E& e) {
    return detail::CentreBounds(e);
}

// The rows that Fill sets on an unbounded image, top row first, not clipped.
template <class E, detail::IfSubpixel<E> = 0> std::vector<Span> FillSpans(const E& e) {
    return detail::CentreFillSpans(e);
}

// The 8-bit forms, for an image given as a braced list.
template <class E, detail::IfSubpixel<E> = 0>
void Fill(ImageRef image, const E& e, Colour colour, Op op = Op::Set) {
    detail::CentreFill<std::uint8_t>(image, e, colour, op);
}
template <class E, detail::IfSubpixel<E> = 0>
void Outline(ImageRef image, const E& e, Colour colour, Op op = Op::Set) {
    detail::CentreOutline<std::uint8_t>(image, e, colour, op);
}
template <class E, detail::IfSubpixel<E> = 0>
void OutlineXor(ImageRef image, const E& e, Colour colour) {
    detail::CentreOutlineXor<std::uint8_t>(image, e, colour);
}
template <class E, detail::IfSubpixel<E> = 0>
void FillOutlined(ImageRef image, const E& e, Colour fill, Colour outline, Op op = Op::Set) {
    detail::CentreFillOutlined<std::uint8_t>(image, e, fill, outline, op);
}
template <class E, detail::IfSubpixel<E> = 0>
void Draw(ImageRef image, const E& e, const Paint& paint) {
    detail::CentreDraw<std::uint8_t>(image, e, paint);
}
inline void Ring(ImageRef image, const SubpixelEllipse& e, double width, Colour colour,
                 Op op = Op::Set) {
    Ring<std::uint8_t>(image, e, width, colour, op);
}

// The library's version, "MAJOR.MINOR.PATCH". It equals OVANTRA_VERSION_STRING of the headers
// that the library was built with; a program may compare the two to find a mismatched install.
[[gnu::visibility("default")]] const char* Version() noexcept;

} // namespace ovantra
