// Coverage-guided fuzz target for DrawEllipse. Each input is measured first, and the draw must
// agree with the measurement: it fails with the same floating-point fault before writing
// anything, or it writes only inside the measured box and entries 0 ... 2h of the edge table.
// On top of that every mode keeps its own invariants, an ellipse thin enough to be drawn by rows
// keeps that path's promises (see CheckRowPath), and DrawFilledEllipse draws what emFill and
// then emSet draw. Any violation aborts with the input.
#include "fpu/exceptions.h"
#include "fpu/fpu.h"
#include "fuzz_canvas.h"
#include "fuzz_input.h"
#include "outline_shape.h"
#include "raster/ellipse_setup.h"
#include "raster/raster.h"
#include "raster/thin_ellipse.h"
#include "testing/shapes/pixel_set.h"
#include "testing/shapes/true_ellipse.h"

#include <cfenv>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Larger ellipses are measured but not drawn. This is the largest that ovantra-render draws:
// its bitmaps are at most 16384 pixels wide and high.
constexpr std::int32_t MaxHalfExtent = 8191;

const FuzzInput* current = nullptr;

[[noreturn]] [[gnu::format(printf, 1, 2)]] void Fail(const char* format, ...) {
    std::fputs("draw_ellipse_fuzzer: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    if (current != nullptr) {
        const FuzzInput& in = *current;
        std::fprintf(stderr,
                     "  a = %a (%.17g)\n  b = %a (%.17g)\n  angle = %a (%.17g)\n"
                     "  mode = %" PRId32 ", colour = %" PRId32 ", background = %u, "
                     "null edges = %d, pending faults = %d\n",
                     in.a, in.a, in.b, in.b, in.angle, in.angle, static_cast<std::int32_t>(in.mode),
                     in.colour, in.background, in.nullEdges, in.pendingFaults);
    }
    std::abort();
}

bool ModeInRange(EllipseMode mode) {
    return mode >= emSet && mode <= emFill;
}

// A call the rasterizer may reject before looking at the geometry.
bool MalformedCall(const FuzzInput& in) {
    return !ModeInRange(in.mode) || (in.mode >= emEdges && in.nullEdges);
}

struct Outcome {
    std::int32_t result = -1;
    const std::type_info* thrown = nullptr; // null when DrawEllipse returned
    std::string message;
};

Outcome Draw(FuzzCanvas& canvas, const FuzzInput& in, EllipseMode mode, std::int32_t* edges) {
    if (in.pendingFaults) std::feraiseexcept(FpuFaultFlags);
    Outcome o;
    try {
        o.result = DrawEllipse(canvas.Rows(), in.a, in.b, in.angle, canvas.Cx(), canvas.Cy(),
                               in.colour, mode, edges);
    } catch (const std::exception& e) {
        o.thrown = &typeid(e);
        o.message = e.what();
    } catch (...) {
        Fail("DrawEllipse threw something that is not a std::exception");
    }
    return o;
}

const char* Describe(const Outcome& o) {
    return o.thrown ? o.thrown->name() : "no exception";
}

// A call that got as far as the geometry leaves no fault flag behind, whatever the caller left.
void ExpectNoPendingFault(const char* after) {
    if (FpuFaultPending()) Fail("a floating-point fault flag is still raised after %s", after);
}

void ExpectPixelsUntouched(const FuzzCanvas& canvas, const char* why) {
    if (const auto changed = canvas.FirstChanged())
        Fail("%s, but pixel (%d, %d) changed", why, changed->first, changed->second);
}

void ExpectNothingWritten(FuzzCanvas& canvas, const char* why) {
    ExpectPixelsUntouched(canvas, why);
    for (std::int32_t k = 0; k < canvas.EdgeCount(); ++k)
        if (canvas.Edge(k) != NoEdge) Fail("%s, but edge entry %d changed", why, k);
    if (!canvas.GuardsIntact()) Fail("%s, but a guard edge entry changed", why);
}

// MeasureEllipse threw fault: the draw must throw the same class before writing anything.
void CheckFault(const FuzzInput& in, const std::type_info& fault) {
    FuzzCanvas canvas({0, 0}, in.background);
    const Outcome o = Draw(canvas, in, in.mode, in.nullEdges ? nullptr : canvas.Edges());
    const bool sameFault = o.thrown != nullptr && *o.thrown == fault;
    const bool rejected =
        o.thrown != nullptr && *o.thrown == typeid(Exception) && MalformedCall(in);
    if (!sameFault && !rejected)
        Fail("MeasureEllipse threw %s, DrawEllipse %s (result %d)", fault.name(), Describe(o),
             o.result);
    if (sameFault) ExpectNoPendingFault("a faulting DrawEllipse");
    ExpectNothingWritten(canvas, "DrawEllipse threw");
}

// The right edges that emEdges records for this ellipse, in a table of exactly 2h + 1 entries.
struct TracedEdges {
    std::int32_t result;
    std::vector<std::int32_t> edges;
};

TracedEdges TraceEdges(FuzzCanvas& canvas, const FuzzInput& in) {
    TracedEdges t{-1,
                  std::vector<std::int32_t>(static_cast<std::size_t>(canvas.EdgeCount()), NoEdge)};
    const Outcome o = Draw(canvas, in, emEdges, t.edges.data());
    if (o.thrown)
        Fail("emEdges threw %s (%s) after the draw did not", Describe(o), o.message.c_str());
    t.result = o.result;
    return t;
}

void ExpectSameTrace(FuzzCanvas& canvas, const FuzzInput& in, std::int32_t result,
                     const std::vector<std::int32_t>* edges) {
    const TracedEdges t = TraceEdges(canvas, in);
    if (t.result != result) Fail("emEdges returned %d, the draw %d", t.result, result);
    if (edges != nullptr && *edges != t.edges)
        Fail("the draw recorded other edges than emEdges on its own");
}

// Changed pixels hold only `drawn`, and come in pairs mirrored through the centre. (Mirroring
// is its own inverse, so it is enough that every changed pixel has a changed mirror.)
void ExpectMirroredPairsOf(const FuzzCanvas& canvas, std::uint8_t drawn) {
    const EllipseExtent& box = canvas.Box();
    const std::uint8_t bg = canvas.Background();
    for (std::int32_t y = -box.halfHeight; y <= box.halfHeight; ++y) {
        for (std::int32_t x = canvas.NextOtherThan(y, -box.halfWidth, box.halfWidth, bg);
             x <= box.halfWidth; x = canvas.NextOtherThan(y, x + 1, box.halfWidth, bg)) {
            if (canvas.Pixel(x, y) != drawn)
                Fail("pixel (%d, %d) holds %u", x, y, canvas.Pixel(x, y));
            if (canvas.Pixel(-x, -y) == bg)
                Fail("pixel (%d, %d) changed but its mirror did not", x, y);
        }
    }
}

void CheckSet(FuzzCanvas& canvas, const FuzzInput& in, std::int32_t result) {
    const std::uint8_t colour = static_cast<std::uint8_t>(in.colour);
    ExpectMirroredPairsOf(canvas, colour);
    // Every point that emEdges records is a traced point, so emSet has set its pixel.
    const TracedEdges t = TraceEdges(canvas, in);
    if (t.result != result) Fail("emEdges returned %d, emSet %d", t.result, result);
    const std::int32_t h = canvas.Box().halfHeight;
    for (std::int32_t k = 0; k < canvas.EdgeCount(); ++k) {
        const std::int32_t x = t.edges[static_cast<std::size_t>(k)];
        if (x != NoEdge && canvas.Pixel(x, h - k) != colour)
            Fail("emEdges recorded (%d, %d), which emSet did not set", x, h - k);
    }
}

void CheckXor(FuzzCanvas& canvas, const FuzzInput& in, std::int32_t* edges, std::int32_t result) {
    ExpectMirroredPairsOf(canvas, static_cast<std::uint8_t>(canvas.Background() ^ in.colour));
    ExpectSameTrace(canvas, in, result, nullptr);
    const Outcome again = Draw(canvas, in, emXor, edges);
    if (again.thrown || again.result != result)
        Fail("the second emXor gave %s, result %d; the first result %d", Describe(again),
             again.result, result);
    ExpectNothingWritten(canvas, "emXor drawn twice");
}

std::vector<std::int32_t> EdgeTable(const FuzzCanvas& canvas) {
    std::vector<std::int32_t> edges;
    for (std::int32_t k = 0; k < canvas.EdgeCount(); ++k) edges.push_back(canvas.Edge(k));
    return edges;
}

void ExpectEdgesInBox(const FuzzCanvas& canvas) {
    const std::int32_t w = canvas.Box().halfWidth;
    for (std::int32_t k = 0; k < canvas.EdgeCount(); ++k) {
        const std::int32_t x = canvas.Edge(k);
        if (x != NoEdge && (x < -w || x > w)) Fail("edge entry %d is %d, outside +-%d", k, x, w);
    }
}

// The pixels of row y that the span fill sets, by its rule: [left, right], or the one pixel left
// when right < left; nullopt for a row it leaves alone.
struct Span {
    std::int32_t left, right;
};
std::vector<std::optional<Span>> ExpectedSpans(const FuzzCanvas& canvas) {
    const std::int32_t h = canvas.Box().halfHeight;
    std::vector<std::optional<Span>> spans(static_cast<std::size_t>(canvas.EdgeCount()));
    for (std::int32_t i = 0; i <= 2 * h; ++i) {
        const std::int32_t mirrored = canvas.Edge(2 * h - i);
        if (mirrored == NoEdge) continue;
        const std::int32_t right = canvas.Edge(i);
        if (right == NoEdge) break;
        const std::int32_t left = -mirrored;
        spans[static_cast<std::size_t>(i)] = Span{left, right < left ? left : right};
    }
    return spans;
}

void CheckFill(FuzzCanvas& canvas, const FuzzInput& in, std::int32_t result) {
    ExpectEdgesInBox(canvas);
    const std::vector<std::int32_t> edges = EdgeTable(canvas);
    ExpectSameTrace(canvas, in, result, &edges);
    const std::int32_t h = canvas.Box().halfHeight, w = canvas.Box().halfWidth;
    const std::vector<std::optional<Span>> spans = ExpectedSpans(canvas);
    const std::uint8_t colour = static_cast<std::uint8_t>(in.colour), bg = canvas.Background();
    for (std::int32_t i = 0; i <= 2 * h; ++i) {
        const std::optional<Span>& span = spans[static_cast<std::size_t>(i)];
        const std::int32_t y = h - i;
        const bool asked = span ? canvas.RunIs(y, -w, span->left - 1, bg) &&
                                      canvas.RunIs(y, span->left, span->right, colour) &&
                                      canvas.RunIs(y, span->right + 1, w, bg)
                                : canvas.RunIs(y, -w, w, bg);
        if (!asked)
            Fail("emFill row %d differs from the span %d ... %d that its edges ask for", y,
                 span ? span->left : 0, span ? span->right : -1);
    }
}

// An ellipse drawn by rows, whatever the input's own mode: its outline is one 8-connected set
// within a pixel of the true curve, inside the span that the fill gives its row, and emXor
// toggles each of its pixels exactly once; every row has an edge, so the fill is one run a row.
void CheckRowPath(const FuzzInput& in, const EllipseExtent& box) {
    const std::uint8_t colour = static_cast<std::uint8_t>(in.colour);
    FuzzCanvas outline(box, static_cast<std::uint8_t>(~colour));
    if (Draw(outline, in, emSet, nullptr).result != EllipseDrawn) Fail("emSet failed");
    const std::vector<shape_checks::Pixel> pixels = ChangedPixels(outline);
    if (pixels.empty()) Fail("the outline drawn by rows is empty");
    if (!shape_checks::EightConnected(pixels)) Fail("the outline drawn by rows is not 8-connected");
    // The angle as DrawEllipse reduces it, and b as its length: DrawEllipse uses it squared.
    const shape_checks::TrueEllipse curve(in.a, in.b, NormaliseAngle(in.angle));
    for (const auto& [x, y] : pixels) {
        const long double d = curve.Distance(x, y);
        if (d > 1 + 1e-9L)
            Fail("outline pixel (%d, %d) lies %.6f from the curve", x, y, static_cast<double>(d));
    }

    const TracedEdges t = TraceEdges(outline, in);
    const std::int32_t h = box.halfHeight;
    for (std::int32_t k = 0; k <= 2 * h; ++k) {
        const std::int32_t right = t.edges[static_cast<std::size_t>(k)];
        const std::int32_t mirrored = t.edges[static_cast<std::size_t>(2 * h - k)];
        if (right == NoEdge || -mirrored > right) Fail("row %d gets no fill span", h - k);
    }
    for (const auto& [x, y] : pixels) {
        const std::size_t k = static_cast<std::size_t>(h - y);
        if (x > t.edges[k] || x < -t.edges[static_cast<std::size_t>(2 * h) - k])
            Fail("outline pixel (%d, %d) lies outside its row's fill span", x, y);
    }

    if (colour == 0) return; // an emXor that changes nothing
    FuzzCanvas toggled(box, outline.Background());
    if (Draw(toggled, in, emXor, nullptr).result != EllipseDrawn) Fail("emXor failed");
    if (ChangedPixels(toggled) != pixels) Fail("emXor and emSet change different pixels");
    for (const auto& [x, y] : pixels)
        if (toggled.Pixel(x, y) != (outline.Background() ^ colour))
            Fail("emXor toggled pixel (%d, %d) more than once", x, y);
}

bool DrawnByRows(const FuzzInput& in) {
    return thin_ellipse::TraceLosesTip(in.a, in.b, ComputeEllipseGeometry(in.a, in.b, in.angle));
}

void CheckDraw(const FuzzInput& in, EllipseExtent box) {
    FuzzCanvas canvas(box, in.background);
    std::int32_t* const edges = in.nullEdges ? nullptr : canvas.Edges();
    const Outcome o = Draw(canvas, in, in.mode, edges);
    if (in.b > in.a) {
        if (o.thrown || o.result != EllipseRefused)
            Fail("b > a, yet DrawEllipse gave %s, result %d", Describe(o), o.result);
        ExpectNothingWritten(canvas, "b > a");
        return;
    }
    if (MalformedCall(in)) {
        if (o.thrown == nullptr || *o.thrown != typeid(Exception))
            Fail("a malformed call gave %s, result %d", Describe(o), o.result);
        ExpectNothingWritten(canvas, "the call was rejected");
        return;
    }
    if (o.thrown)
        Fail("DrawEllipse threw %s (%s), MeasureEllipse did not", Describe(o), o.message.c_str());
    ExpectNoPendingFault("DrawEllipse");
    if (o.result != EllipseDrawn) Fail("DrawEllipse returned %d", o.result);

    for (std::int32_t y = -canvas.Cy(); y <= canvas.Cy(); ++y) {
        const bool rowInBox = y >= -box.halfHeight && y <= box.halfHeight;
        const std::uint8_t bg = canvas.Background();
        const bool untouched = rowInBox ? canvas.RunIs(y, -canvas.Cx(), -box.halfWidth - 1, bg) &&
                                              canvas.RunIs(y, box.halfWidth + 1, canvas.Cx(), bg)
                                        : canvas.RunIs(y, -canvas.Cx(), canvas.Cx(), bg);
        if (!untouched)
            Fail("row %d changed outside the box +-(%d, %d)", y, box.halfWidth, box.halfHeight);
    }
    if (!canvas.GuardsIntact()) Fail("a guard edge entry changed");

    switch (in.mode) {
    case emSet:
    case emXor:
        for (std::int32_t k = 0; k < canvas.EdgeCount(); ++k)
            if (canvas.Edge(k) != NoEdge) Fail("a drawing mode changed edge entry %d", k);
        if (in.mode == emSet)
            CheckSet(canvas, in, o.result);
        else
            CheckXor(canvas, in, edges, o.result);
        break;
    case emEdges:
        ExpectPixelsUntouched(canvas, "emEdges draws nothing");
        ExpectEdgesInBox(canvas);
        break;
    case emFill:
        CheckFill(canvas, in, o.result);
        break;
    }
    if (DrawnByRows(in)) CheckRowPath(in, box);
}

// DrawFilledEllipse against what it stands for, DrawEllipse in emFill and then in emSet, on two
// canvases alike: the same result or exception, pixels and edge table. Both get the input's
// pending faults and edge table (or none).
void CheckFilled(const FuzzInput& in, EllipseExtent box) {
    FuzzCanvas ours(box, in.background), theirs(box, in.background);
    const std::int32_t outline = in.colour ^ 0x5A;
    auto run = [&in](auto&& draw) {
        if (in.pendingFaults) std::feraiseexcept(FpuFaultFlags);
        Outcome o;
        try {
            o.result = draw();
        } catch (const std::exception& e) {
            o.thrown = &typeid(e);
            o.message = e.what();
        }
        return o;
    };
    const Outcome filled = run([&] {
        return DrawFilledEllipse(ours.Rows(), in.a, in.b, in.angle, ours.Cx(), ours.Cy(), in.colour,
                                 outline, in.nullEdges ? nullptr : ours.Edges());
    });
    const Outcome twoCalls = run([&] {
        DrawEllipse(theirs.Rows(), in.a, in.b, in.angle, theirs.Cx(), theirs.Cy(), in.colour,
                    emFill, in.nullEdges ? nullptr : theirs.Edges());
        return DrawEllipse(theirs.Rows(), in.a, in.b, in.angle, theirs.Cx(), theirs.Cy(), outline,
                           emSet, nullptr);
    });
    const bool sameThrow = filled.thrown == twoCalls.thrown ||
                           (filled.thrown && twoCalls.thrown && *filled.thrown == *twoCalls.thrown);
    if (!sameThrow || filled.result != twoCalls.result)
        Fail("DrawFilledEllipse gave %s, result %d; emFill and emSet %s, result %d",
             Describe(filled), filled.result, Describe(twoCalls), twoCalls.result);
    if (ours.Pixels() != theirs.Pixels())
        Fail("DrawFilledEllipse drew other pixels than emFill and emSet");
    if (EdgeTable(ours) != EdgeTable(theirs) || !ours.GuardsIntact())
        Fail("DrawFilledEllipse left another edge table than emFill");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetFpuEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<FuzzInput> input = DecodeFuzzInput(data, size);
    if (!input) return -1;
    const FuzzInput& in = *input;
    current = &in;

    if (in.pendingFaults) std::feraiseexcept(FpuFaultFlags);
    EllipseExtent box{};
    try {
        box = MeasureEllipse(in.a, in.b, in.angle);
    } catch (const EMathError& e) {
        ExpectNoPendingFault("a faulting MeasureEllipse");
        CheckFault(in, typeid(e));
        CheckFilled(in, {0, 0});
        current = nullptr;
        return 0;
    } catch (const std::exception& e) {
        Fail("MeasureEllipse threw %s (%s)", typeid(e).name(), e.what());
    }
    if (in.b > in.a) {
        if (box.halfWidth != 0 || box.halfHeight != 0)
            Fail("b > a, yet MeasureEllipse gave %d, %d", box.halfWidth, box.halfHeight);
    } else {
        ExpectNoPendingFault("MeasureEllipse");
    }
    if (box.halfWidth < 0 || box.halfHeight < 0)
        Fail("MeasureEllipse gave %d, %d", box.halfWidth, box.halfHeight);
    if (box.halfWidth <= MaxHalfExtent && box.halfHeight <= MaxHalfExtent) {
        CheckDraw(in, box);
        CheckFilled(in, box);
    }
    current = nullptr;
    std::feclearexcept(FE_ALL_EXCEPT);
    return 0;
}
