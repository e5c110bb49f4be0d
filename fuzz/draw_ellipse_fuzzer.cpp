// Coverage-guided fuzz target for DrawEllipse. Each input is measured first, and the draw must
// agree with the measurement: it fails with the same floating-point fault before writing
// anything, or it writes only inside the measured box and entries 0 ... 2h of the edge table.
// On top of that every mode keeps its own invariants, an ellipse thin enough to be drawn by rows
// keeps that path's promises (see CheckRowPath), and DrawFilledEllipse draws what emFill and
// then emSet draw. Any violation aborts with the input.
//
// Every input up to the largest size is drawn on aliased rows (CheckOnAliasedRows), which costs
// in proportion to the box's sides; the checks on a bitmap of the box's area, the second
// drawings and the row path's shape checks run on every small ellipse and on a sample of the
// larger ones (input_sample.h).
#include "aliased_canvas.h"
#include "fpu/exceptions.h"
#include "fpu/fpu.h"
#include "fuzz_canvas.h"
#include "fuzz_input.h"
#include "input_sample.h"
#include "outline_shape.h"
#include "raster/ellipse_setup.h"
#include "raster/raster.h"
#include "raster/thin_ellipse.h"
#include "testing/shapes/near_curve.h"
#include "testing/shapes/pixel_set.h"
#include "testing/shapes/true_ellipse.h"

#include <algorithm>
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

// What each group of checks costs, roughly, in nanoseconds under the sanitizers, and what it may
// cost an input on average: a group that costs no more runs on every input, a dearer one on a
// sample with the odds budget / cost (input_sample.h), so that the fuzzer keeps its pace at
// every size and still checks every size now and then.
constexpr double CheckBudget = 100'000;
// The input's own call on aliased rows and the trace of its edges: a few traces of the outline.
double AliasedCost(const EllipseExtent& box) {
    return 200.0 * (box.halfWidth + box.halfHeight + 1);
}
// A fill on aliased rows still writes every pixel of its area, into one row.
double AliasedFillCost(const EllipseExtent& box) {
    return (2.0 * box.halfWidth + 1) * (2.0 * box.halfHeight + 1);
}
// The checks on bitmaps of the box and its margin: a few bitmaps, scanned whole, and for an
// ellipse that may be drawn by rows (b^2 < a / 4) the shape of its outline, pixel by pixel.
double BitmapPixels(const EllipseExtent& box) {
    return (2.0 * (box.halfWidth + FuzzCanvas::Margin) + 1) *
           (2.0 * (box.halfHeight + FuzzCanvas::Margin) + 1);
}
double BitmapCost(const FuzzInput& in, const EllipseExtent& box) {
    const bool mayTakeRows = !(in.b * in.b >= in.a / 4);
    return 20 * BitmapPixels(box) + (mayTakeRows ? 4000.0 * (box.halfWidth + box.halfHeight) : 0);
}
// Bitmaps beyond this (some 16 MB, and a check holds up to three) are left to the corpus replay.
constexpr double MaxSampledBitmap = 1 << 24;

// Rows whose recorded edge is measured against the true curve, besides the top, middle and
// bottom rows.
constexpr int CurveSampleRows = 8;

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

template <class Canvas>
Outcome Draw(Canvas& canvas, const FuzzInput& in, EllipseMode mode, std::int32_t* edges) {
    if (in.pendingFaults) RaiseFpuFaults(FpuFaultFlags);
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

template <class Canvas> TracedEdges TraceEdges(Canvas& canvas, const FuzzInput& in) {
    const std::size_t entries = 2 * static_cast<std::size_t>(canvas.Box().halfHeight) + 1;
    TracedEdges t{-1, std::vector<std::int32_t>(entries, NoEdge)};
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

void ExpectEdgesInBox(const std::vector<std::int32_t>& edges, const EllipseExtent& box) {
    const std::int32_t w = box.halfWidth;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const std::int32_t x = edges[k];
        if (x != NoEdge && (x < -w || x > w)) Fail("edge entry %zu is %d, outside +-%d", k, x, w);
    }
}

// The pixels of row y that the span fill sets, by its rule: [left, right], or the one pixel left
// when right < left; nullopt for a row it leaves alone.
struct Span {
    std::int32_t left, right;
};
std::vector<std::optional<Span>> ExpectedSpans(const std::vector<std::int32_t>& edges) {
    const std::size_t last = edges.size() - 1; // 2h
    std::vector<std::optional<Span>> spans(edges.size());
    for (std::size_t i = 0; i <= last; ++i) {
        const std::int32_t mirrored = edges[last - i];
        if (mirrored == NoEdge) continue;
        const std::int32_t right = edges[i];
        if (right == NoEdge) break;
        const std::int32_t left = -mirrored;
        spans[i] = Span{left, right < left ? left : right};
    }
    return spans;
}

void CheckFill(FuzzCanvas& canvas, const FuzzInput& in, std::int32_t result) {
    const std::vector<std::int32_t> edges = canvas.EdgeTable();
    ExpectEdgesInBox(edges, canvas.Box());
    ExpectSameTrace(canvas, in, result, &edges);
    const std::int32_t h = canvas.Box().halfHeight, w = canvas.Box().halfWidth;
    const std::vector<std::optional<Span>> spans = ExpectedSpans(edges);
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
    const shape_checks::TrueEllipse curve(in.a, in.b, LongDoubleOf(NormaliseAngle(in.angle)));
    for (const auto& [x, y] : pixels)
        if (!NearCurve(curve, x, y, 1 + 1e-9L))
            Fail("outline pixel (%d, %d) lies %.6f from the curve", x, y,
                 static_cast<double>(curve.Distance(x, y)));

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

// The outcome that every DrawEllipse with the input's arguments must have. Returns whether it
// drew; when it did not, nothingWritten(why) checks that it wrote nothing.
template <class NothingWritten>
bool ExpectOutcome(const FuzzInput& in, const Outcome& o, NothingWritten&& nothingWritten) {
    if (in.b > in.a) {
        if (o.thrown || o.result != EllipseRefused)
            Fail("b > a, yet DrawEllipse gave %s, result %d", Describe(o), o.result);
        nothingWritten("b > a");
        return false;
    }
    if (MalformedCall(in)) {
        if (o.thrown == nullptr || *o.thrown != typeid(Exception))
            Fail("a malformed call gave %s, result %d", Describe(o), o.result);
        nothingWritten("the call was rejected");
        return false;
    }
    if (o.thrown)
        Fail("DrawEllipse threw %s (%s), MeasureEllipse did not", Describe(o), o.message.c_str());
    ExpectNoPendingFault("DrawEllipse");
    if (o.result != EllipseDrawn) Fail("DrawEllipse returned %d", o.result);
    return true;
}

void CheckDraw(const FuzzInput& in, EllipseExtent box) {
    FuzzCanvas canvas(box, in.background);
    std::int32_t* const edges = in.nullEdges ? nullptr : canvas.Edges();
    const Outcome o = Draw(canvas, in, in.mode, edges);
    if (!ExpectOutcome(in, o, [&](const char* why) { ExpectNothingWritten(canvas, why); })) return;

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
        ExpectEdgesInBox(canvas.EdgeTable(), box);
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
        if (in.pendingFaults) RaiseFpuFaults(FpuFaultFlags);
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
    if (ours.EdgeTable() != theirs.EdgeTable() || !ours.GuardsIntact())
        Fail("DrawFilledEllipse left another edge table than emFill");
}

// Which columns of the box some span covers, from a difference array over the spans.
std::vector<bool> ColumnsUnderSpans(const std::vector<std::optional<Span>>& spans, std::int32_t w) {
    std::vector<std::int32_t> starts(2 * static_cast<std::size_t>(w) + 2, 0);
    for (const std::optional<Span>& span : spans) {
        if (!span) continue;
        ++starts[static_cast<std::size_t>(span->left + w)];
        --starts[static_cast<std::size_t>(span->right + w + 1)];
    }
    std::vector<bool> covered(2 * static_cast<std::size_t>(w) + 1);
    std::int32_t depth = 0;
    for (std::size_t i = 0; i < covered.size(); ++i) covered[i] = (depth += starts[i]) > 0;
    return covered;
}

void ExpectNothingWritten(AliasedCanvas& canvas, const char* why) {
    if (!canvas.RowIs(canvas.Background())) Fail("%s, but a pixel changed", why);
    for (std::int32_t k = 0; k < canvas.Edges().Count(); ++k)
        if (canvas.Edges()[k] != NoEdge) Fail("%s, but edge entry %d changed", why, k);
    if (!canvas.Edges().GuardsIntact()) Fail("%s, but a guard edge entry changed", why);
}

// The spans that these edges ask for, each checked to lie inside the box.
std::vector<std::optional<Span>> SpansInBox(const std::vector<std::int32_t>& edges,
                                            const EllipseExtent& box) {
    ExpectEdgesInBox(edges, box);
    std::vector<std::optional<Span>> spans = ExpectedSpans(edges);
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (spans[i] && (spans[i]->left < -box.halfWidth || spans[i]->right > box.halfWidth))
            Fail("the span of row %d, %d ... %d, leaves the box", box.halfHeight - int(i),
                 spans[i]->left, spans[i]->right);
    return spans;
}

// The input's own call on aliased rows (aliased_canvas.h), at every size up to MaxHalfExtent.
// AddressSanitizer reports any access outside the box or the edge table, and the shared row
// keeps what each mode promises of whole columns: emSet leaves only its colour, in columns
// mirrored through the centre, and sets the column of every point that emEdges records; emXor
// drawn twice restores the row; emEdges writes no pixel; emFill sets exactly the columns under
// the spans that its edges ask for, which lie in the box, and records the edges that emEdges
// records on its own. A fill writes its whole area, so a large one is sampled.
//
// Returns the edges that emEdges records, or nothing when the call did not draw.
std::optional<std::vector<std::int32_t>> CheckOnAliasedRows(const FuzzInput& in,
                                                            const EllipseExtent& box, bool fills) {
    AliasedCanvas canvas(box, in.background);
    const EllipseMode mode = in.mode == emFill && !fills ? emEdges : in.mode;
    std::int32_t* const edges = in.nullEdges ? nullptr : canvas.Edges().Data();
    const Outcome o = Draw(canvas, in, mode, edges);
    if (!ExpectOutcome(in, o, [&](const char* why) { ExpectNothingWritten(canvas, why); }))
        return std::nullopt;
    if (!canvas.Edges().GuardsIntact()) Fail("a guard edge entry changed");
    const TracedEdges t = TraceEdges(canvas, in);
    if (t.result != o.result) Fail("emEdges returned %d, the draw %d", t.result, o.result);
    const std::vector<std::optional<Span>> spans = SpansInBox(t.edges, box);

    const std::int32_t w = box.halfWidth;
    const std::uint8_t colour = static_cast<std::uint8_t>(in.colour), bg = canvas.Background();
    if (mode == emSet || mode == emXor) {
        const std::vector<std::int32_t> entries = canvas.Edges().Entries();
        if (edges != nullptr &&
            !std::all_of(entries.begin(), entries.end(), [](std::int32_t e) { return e == NoEdge; }))
            Fail("a drawing mode changed the edge table");
    } else if (canvas.Edges().Entries() != t.edges) {
        Fail("the draw recorded other edges than emEdges on its own");
    }
    switch (mode) {
    case emSet:
        for (std::int32_t x = -w; x <= w; ++x) {
            if (canvas.Column(x) != bg && canvas.Column(x) != colour)
                Fail("column %d holds %u", x, canvas.Column(x));
            if ((canvas.Column(x) == bg) != (canvas.Column(-x) == bg))
                Fail("column %d changed but its mirror did not", x);
        }
        for (const std::int32_t x : t.edges)
            if (x != NoEdge && canvas.Column(x) != colour)
                Fail("emEdges recorded a point in column %d, where emSet set nothing", x);
        break;
    case emXor: {
        for (std::int32_t x = -w; x <= w; ++x)
            if (canvas.Column(x) != bg && canvas.Column(x) != (bg ^ colour))
                Fail("column %d holds %u", x, canvas.Column(x));
        const Outcome again = Draw(canvas, in, emXor, edges);
        if (again.thrown || again.result != o.result)
            Fail("the second emXor gave %s, result %d", Describe(again), again.result);
        ExpectNothingWritten(canvas, "emXor drawn twice");
        break;
    }
    case emEdges:
        if (!canvas.RowIs(bg)) Fail("emEdges changed a pixel");
        break;
    case emFill: {
        const std::vector<bool> covered = ColumnsUnderSpans(spans, w);
        for (std::int32_t x = -w; x <= w; ++x)
            if (canvas.Column(x) != (covered[static_cast<std::size_t>(x + w)] ? colour : bg))
                Fail("emFill left column %d at %u, which its spans %s", x, canvas.Column(x),
                     covered[static_cast<std::size_t>(x + w)] ? "cover" : "do not cover");
        break;
    }
    }
    return t.edges;
}

// DrawFilledEllipse on aliased rows: its outcome is the fill's, it records the edges that
// emEdges records, and each column ends in a colour its writes allow: under a span the fill's or
// the outline's, elsewhere the background or the outline's.
void CheckFilledOnAliasedRows(const FuzzInput& in, const EllipseExtent& box,
                              const std::vector<std::int32_t>& traced) {
    AliasedCanvas canvas(box, in.background);
    const std::uint8_t fill = static_cast<std::uint8_t>(in.colour);
    const std::uint8_t outline = static_cast<std::uint8_t>(in.colour ^ 0x5A);
    if (in.pendingFaults) RaiseFpuFaults(FpuFaultFlags);
    Outcome o;
    try {
        o.result = DrawFilledEllipse(canvas.Rows(), in.a, in.b, in.angle, canvas.Cx(), canvas.Cy(),
                                     in.colour, in.colour ^ 0x5A,
                                     in.nullEdges ? nullptr : canvas.Edges().Data());
    } catch (const std::exception& e) {
        o.thrown = &typeid(e);
        o.message = e.what();
    }
    if (in.nullEdges) {
        if (o.thrown == nullptr || *o.thrown != typeid(Exception))
            Fail("DrawFilledEllipse without an edge table gave %s", Describe(o));
        ExpectNothingWritten(canvas, "DrawFilledEllipse was rejected");
        return;
    }
    if (o.thrown) Fail("DrawFilledEllipse threw %s (%s)", Describe(o), o.message.c_str());
    ExpectNoPendingFault("DrawFilledEllipse");
    if (o.result != EllipseDrawn) Fail("DrawFilledEllipse returned %d", o.result);
    if (!canvas.Edges().GuardsIntact()) Fail("DrawFilledEllipse changed a guard edge entry");
    if (canvas.Edges().Entries() != traced)
        Fail("DrawFilledEllipse recorded other edges than emEdges");
    const std::int32_t w = box.halfWidth;
    const std::vector<bool> covered = ColumnsUnderSpans(ExpectedSpans(traced), w);
    for (std::int32_t x = -w; x <= w; ++x) {
        const std::uint8_t v = canvas.Column(x);
        const std::uint8_t other = covered[static_cast<std::size_t>(x + w)] ? fill : in.background;
        if (v != other && v != outline)
            Fail("DrawFilledEllipse left column %d at %u", x, static_cast<unsigned>(v));
    }
}

// A few recorded edges, each an outline pixel, measured against the true curve at any size:
// within a pixel of it wherever the outline is promised to be (drawn by rows, or b^2 >= a / 4;
// a sharper traced tip may reach further). The top, middle and bottom rows and a sample of
// others, chosen by the input's hash.
void CheckEdgesNearCurve(const FuzzInput& in, const std::vector<std::int32_t>& edges,
                         std::uint64_t hash) {
    if (!(in.b * in.b >= in.a / 4) && !DrawnByRows(in)) return;
    const shape_checks::TrueEllipse curve(in.a, in.b, LongDoubleOf(NormaliseAngle(in.angle)));
    const std::size_t last = edges.size() - 1;
    const auto h = static_cast<std::int32_t>(last / 2);
    std::size_t rows[CurveSampleRows + 3] = {0, last / 2, last};
    for (int i = 0; i < CurveSampleRows; ++i) {
        hash = hash * 6364136223846793005ull + 1442695040888963407ull;
        rows[3 + i] = static_cast<std::size_t>((hash >> 33) % (last + 1));
    }
    for (const std::size_t k : rows) {
        const std::int32_t x = edges[k], y = h - static_cast<std::int32_t>(k);
        if (x == NoEdge) continue;
        if (!NearCurve(curve, x, y, 1 + 1e-9L))
            Fail("the edge (%d, %d) lies %.6f from the curve", x, y,
                 static_cast<double>(curve.Distance(x, y)));
    }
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

    if (in.pendingFaults) RaiseFpuFaults(FpuFaultFlags);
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
        const std::uint64_t hash = InputHash(data, size);
        if (InSample(hash, AliasedCost(box), CheckBudget, 1)) {
            const bool fills = InSample(hash, AliasedFillCost(box), CheckBudget, 2);
            if (const auto edges = CheckOnAliasedRows(in, box, fills)) {
                CheckEdgesNearCurve(in, *edges, hash);
                if (fills) CheckFilledOnAliasedRows(in, box, *edges);
            }
        }
        if (InSample(hash, BitmapCost(in, box), 3 * CheckBudget, 3) &&
            (BitmapPixels(box) <= MaxSampledBitmap || ChecksEverything())) {
            CheckDraw(in, box);
            CheckFilled(in, box);
        }
    }
    current = nullptr;
    std::feclearexcept(FE_ALL_EXCEPT);
    return 0;
}
