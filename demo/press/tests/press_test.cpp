// The reproducible presses of the demo, drawn headless.
#include "press/press.h"
#include "press/random.h"
#include "raster/row_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

struct Drawn {
    int degrees, cx, cy, a, b, colour, outline;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

// The casts to int lose nothing, because NextPressEllipse builds a and b from whole numbers. The
// outline index is worked out as DrawPressEllipse does it: colour 51 gives 204.
Drawn Summary(const PressEllipse& e) {
    return {e.degrees, e.cx, e.cy, int(e.a), int(e.b), e.colour, 255 - e.colour};
}

// The palette itself is thrown away; what counts is that its 765 draws move the generator to where
// the first press begins.
void StartUp() {
    ResetRandom();
    std::uint8_t pal[PaletteSize];
    SetupPalette(pal);
}

TEST(Press, FirstPressDrawsTheKnownEllipses) {
    StartUp();
    std::vector<Drawn> drawn;
    for (int i = 0; i < PressEllipseCount; ++i) drawn.push_back(Summary(NextPressEllipse()));
    EXPECT_EQ(drawn[0], (Drawn{98, 119, 232, 80, 3, 51, 204}));
    EXPECT_EQ(drawn[1], (Drawn{155, 251, 192, 54, 44, 214, 41}));
    EXPECT_EQ(drawn[2], (Drawn{22, 200, 211, 74, 61, 2, 253}));
    EXPECT_EQ(drawn[24], (Drawn{28, 125, 184, 54, 9, 152, 103}));
    // The 26th ellipse is the first of the second press, as nothing else draws numbers between
    // presses.
    EXPECT_EQ(Summary(NextPressEllipse()), (Drawn{109, 107, 206, 44, 19, 134, 121}));
}

TEST(Press, FirstPressPictureAndSecondPressStartsClean) {
    StartUp();
    RowBitmap bitmap(PressSide, PressSide);
    FillBmp(bitmap.Rows(), PressSide, PressSide, 0xCC); // a press must not rely on a clean bitmap
    int geometryErrors = 0;
    RunPress(bitmap.Rows(), [&] { ++geometryErrors; });
    EXPECT_EQ(geometryErrors, 0);

    long nonZero = 0;
    std::set<int> indices;
    for (std::uint8_t v : bitmap.Pixels()) {
        if (v == 0) continue;
        ++nonZero;
        indices.insert(v);
    }
    EXPECT_EQ(nonZero, 52392);
    EXPECT_EQ(indices.size(), 42u);
    EXPECT_FALSE(indices.count(51)); // the first ellipse is covered entirely by later ones
    EXPECT_FALSE(indices.count(204));

    // A copy, since the next press overwrites the bitmap. That press goes on from the current
    // state and so differs, while StartUp before the third brings back the first picture.
    const std::vector<std::uint8_t> first = bitmap.Pixels();
    RunPress(bitmap.Rows(), nullptr);
    EXPECT_NE(bitmap.Pixels(), first);
    StartUp();
    RowBitmap again(PressSide, PressSide);
    RunPress(again.Rows(), nullptr);
    EXPECT_EQ(again.Pixels(), first);
}

// Presses as the demo first drew them: a fill call and an outline call per ellipse.
void RunPressWithTwoCalls(RowTable rows) {
    ClearBmp(rows, PressSide, PressSide);
    std::int32_t edges[PressSide];
    for (int i = 0; i < PressEllipseCount; ++i) {
        const PressEllipse e = NextPressEllipse();
        std::fill_n(edges, PressSide, NoEdge);
        DrawEllipse(rows, e.a, e.b, e.angle, e.cx, e.cy, e.colour, emFill, edges);
        DrawEllipse(rows, e.a, e.b, e.angle, e.cx, e.cy, 255 - e.colour, emSet, nullptr);
    }
}

TEST(Press, FirstThousandPressesDrawWhatAFillCallAndAnOutlineCallDraw) {
    StartUp();
    RowBitmap press(PressSide, PressSide), twoCalls(PressSide, PressSide);
    for (int n = 1; n <= 1000; ++n) {
        // Both ways must start from the same numbers, so the state is saved, then put back for the
        // second run. The check against the state after RunPress shows that both used equally many
        // draws, which also leaves the generator ready for press n + 1.
        const std::uint64_t state = RandomState();
        RunPress(press.Rows(), [n] { FAIL() << "geometry error in press " << n; });
        const std::uint64_t after = RandomState();
        SetRandomState(state);
        RunPressWithTwoCalls(twoCalls.Rows());
        ASSERT_EQ(RandomState(), after);
        ASSERT_EQ(press.Pixels(), twoCalls.Pixels()) << "press " << n;
    }
}

TEST(Press, RejectedOutlineIsReported) {
    RowBitmap bitmap(PressSide, PressSide);
    std::int32_t edges[PressSide];
    int reported = 0;
    // Here b is 40 and a is 20, which NextPressEllipse cannot produce: for its smallest a, 40, b
    // is Random(35) + 3, at most 37.
    const PressEllipse swapped{0, 0.0, 200, 200, 20, 40, 9};
    EXPECT_EQ(DrawPressEllipse(bitmap.Rows(), swapped, edges, [&] { ++reported; }), EllipseRefused);
    EXPECT_EQ(reported, 1);
}

} // namespace
