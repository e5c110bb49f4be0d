// DrawList against Draw called for one item after another: bit for bit the same elements (the
// pixels, and the padding, other channels and guards around them untouched), for every number of
// threads and every band height, on lists that stress the cut into bands: thin and huge
// ellipses, ellipses across the image's edges, XOR outlines that cancel in pairs and OR-ed bits.
#include "typed_image.h"

#include <ovantra/ovantra.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using ovantra::Ellipse;
using ovantra_test::Strides;
using ovantra_test::TypedImage;

template <class T> using Item = ovantra::ListItem<T>;

// Odd sizes, so that no band height divides them but by chance.
constexpr std::int32_t Width = 97, Height = 83;

// With bands of 30 rows the 83 rows make three bands, so 8 also covers more threads than bands.
const std::uint32_t ThreadCounts[] = {1, 2, 3, 8};
// 0 lets DrawList choose; one row; odd heights; the image's; taller than it.
const std::int32_t BandHeights[] = {0, 1, 7, 30, Height, 500};

// The numeric value goes into the seed in MakeList, so reordering the kinds changes the lists that
// are drawn.
enum class ListKind { Thin, Huge, PartlyOutside, XorPairs, OrFlags, Mixed };

struct ListCase {
    // Also the source of the test's name, where its letters and digits alone are kept; these must
    // stay distinct between the cases.
    const char* name;
    ListKind kind;
    bool integersOnly; // XOR and OR are refused on float and double
};

const ListCase Lists[] = {
    {"thin", ListKind::Thin, false},
    {"huge", ListKind::Huge, false},
    {"partly outside", ListKind::PartlyOutside, false},
    {"XOR pairs that cancel", ListKind::XorPairs, true},
    {"OR flags", ListKind::OrFlags, true},
    {"every paint", ListKind::Mixed, false},
};

// A value from random bits: every bit of an integer; a multiple of 1/8 for floating point.
template <class T> T Value(std::uint64_t bits) {
    // For floating point the remainder gives whole numbers from -1000 to 1000, so values from -125
    // to 125 that float and double hold exactly. Bits of 1003, for example, give 3 / 8 = 0.375.
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(bits);
    else
        return static_cast<T>(static_cast<std::int32_t>(bits % 2001) - 1000) / T(8);
}

// Takes one number from the generator per channel, so the channel count also shifts what later
// calls on the same generator return.
template <class T> ovantra::BasicColour<T> RandomColour(std::mt19937_64& random, int channels) {
    ovantra::BasicColour<T> colour(T{});
    colour.channels = channels;
    for (int c = 0; c < channels; ++c) colour.values[c] = Value<T>(random());
    return colour;
}

// One bit in every channel, a different one for each item in turn. Integers only.
template <class T> ovantra::BasicColour<T> Flag(std::size_t i, int channels) {
    // The shift stays within 0 to 6, so the bit fits the smallest integer types, signed ones too.
    // Item 6 sets 64 in channel 0 and, as 7 % 7 is 0, 1 in channel 1. For floating point the
    // colour stays zero.
    ovantra::BasicColour<T> colour(T{});
    colour.channels = channels;
    if constexpr (std::is_integral_v<T>)
        for (int c = 0; c < channels; ++c)
            colour.values[c] = static_cast<T>(T{1} << ((i + static_cast<std::size_t>(c)) % 7));
    return colour;
}

// The order of the draws from the generator is part of the result: the angle comes first, then the
// members from left to right, an order that the language guarantees inside braces.
Ellipse RandomEllipse(std::mt19937_64& random, ListKind kind) {
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const auto centre = [&](std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(random);
    };
    const double angle = uniform(-7, 7);
    switch (kind) {
    case ListKind::Thin:
        // b far below the square root of a: traced as thin rows, tips a row or two high.
        return {centre(0, Width - 1), centre(0, Height - 1), uniform(6, 60), uniform(0.5, 1.6),
                angle};
    case ListKind::Huge: {
        // Far larger than the image, centred so that an arc crosses it.
        const double a = uniform(150, 4000), b = uniform(100, a);
        // The centre lies between b rows above the image and its top row, and within 30 columns of
        // the middle. With b = 150.7 the cast gives -150 as the lowest centre row.
        return {centre(Width / 2 - 30, Width / 2 + 30), centre(-static_cast<std::int32_t>(b), 0), a,
                b, angle};
    }
    case ListKind::PartlyOutside:
        // A centre may lie 40 pixels beyond an edge while a semi-axis may be as short as 2, so an
        // item can also miss the image altogether.
        return {centre(-40, Width + 40), centre(-40, Height + 40), uniform(2, 50), uniform(2, 50),
                angle};
    // Serves XorPairs, OrFlags and Mixed. Here b may exceed a, and both may go down to half a
    // pixel.
    default:
        return {centre(-10, Width + 10), centre(-10, Height + 10), uniform(0.5, 45),
                uniform(0.5, 45), angle};
    }
}

template <class T> std::vector<Item<T>> MakeList(ListKind kind, int channels) {
    // A fixed seed for each kind, 11 for Thin and 7930 for Huge, makes a failure repeatable. The
    // colours come from the same generator as the ellipses, so lists of the same kind can hold
    // different ellipses for different pixel types or channel counts.
    std::mt19937_64 random(static_cast<std::uint64_t>(kind) * 7919 + 11);
    const int count = kind == ListKind::Huge ? 6 : 60;
    std::vector<Item<T>> items;
    for (int i = 0; i < count; ++i) {
        Item<T> item{RandomEllipse(random, kind), {}};
        const auto colour = [&] { return RandomColour<T>(random, channels); };
        switch (kind) {
        case ListKind::XorPairs:
            item.paint.xorOutline = colour();
            break;
        case ListKind::OrFlags:
            item.paint.orFill = Flag<T>(static_cast<std::size_t>(i), channels);
            // OR alone gives the same bits in any order. A fill on items 0, 5, 10 and so on
            // overwrites the bits set before it, so that drawing the items out of order can show.
            if (i % 5 == 0) item.paint.fill = colour();
            break;
        // Takes in Thin, Huge and PartlyOutside as well as Mixed. An item may end up with no paint
        // at all, one in four on floating point and one in sixteen on integers, and then draws
        // nothing.
        default:
            // Each paint given or not, by a random bit; XOR and OR on integers alone.
            const std::uint64_t given = random();
            if (given & 1) item.paint.fill = colour();
            if (given & 2) item.paint.outline = colour();
            // Decided at compile time by the pixel type: DrawList refuses a whole list if one
            // floating-point item asks for OR or XOR.
            if constexpr (std::is_integral_v<T>) {
                if (given & 4) item.paint.orFill = colour();
                if (given & 8) item.paint.xorOutline = colour();
            }
        }
        items.push_back(item);
    }
    if (kind == ListKind::XorPairs) {
        // Each outline again, in another order: every pixel is XOR-ed an even number of times.
        const std::vector<Item<T>> firsts = items;
        // Items A, B, C become A, B, C, C, B, A. The copy is needed because a vector must not
        // insert a range of its own elements, which may move while it grows.
        items.insert(items.end(), firsts.rbegin(), firsts.rend());
    }
    return items;
}

// Draws the list once item by item as the reference, then once with DrawList for each of the 24
// pairs of thread count and band height, and compares all elements each time.
template <class T>
void ExpectSameAsDrawOneAfterAnother(const ListCase& list, const Strides& layout, int channels) {
    SCOPED_TRACE(testing::Message() << ovantra_test::TypeName<T>() << ", " << layout.name << ", "
                                    << channels << " channels");
    const std::vector<Item<T>> items = MakeList<T>(list.kind, channels);
    TypedImage<T> sequential(Width, Height, channels, layout);
    const std::vector<T> background = sequential.Elements();
    for (const Item<T>& item : items) ovantra::Draw(sequential.Ref(), item.ellipse, item.paint);
    // A check on the reference itself. Outlines drawn twice must leave the background; any other
    // list must change something, or images that nobody drew on would pass as equal.
    if (list.kind == ListKind::XorPairs)
        EXPECT_EQ(ovantra_test::FirstDifference(sequential.Elements(), background), -1);
    else
        EXPECT_NE(ovantra_test::FirstDifference(sequential.Elements(), background), -1);
    for (const std::uint32_t threads : ThreadCounts) {
        for (const std::int32_t bandHeight : BandHeights) {
            // A new image for each pair, since drawing over the last result would hide missing
            // pixels and undo XOR.
            TypedImage<T> listed(Width, Height, channels, layout);
            ovantra::DrawList(listed.Ref(), items.data(), items.size(), {threads, bandHeight});
            EXPECT_EQ(ovantra_test::FirstDifference(listed.Elements(), sequential.Elements()), -1)
                << threads << " threads, bands of " << bandHeight << " rows";
        }
    }
}

// The numbers are the distances, in elements, between rows, between pixels of a row and between
// channels. Transposed swaps the first two roles: rows lie 1 apart and neighbours in a row 85
// apart, two more than the height.
const Strides OneChannel[] = {
    {"rows", Width, 1, 1},
    {"rows bottom up, padded", -(Width + 5), 1, 1},
    {"transposed", 1, Height + 2, 1},
};
// A row takes 3 * 97 = 291 elements and the next begins after 292, which leaves one element of
// padding that must stay as it was.
const Strides Interleaved = {"interleaved, padded", 3 * Width + 1, 3, 1};
// The second plane begins 8054 elements after the first, which itself takes 97 * 83 = 8051, so
// three elements lie between them.
const Strides Planes = {"two planes", Width, 1, Width* Height + 3};

class DrawListMatchesDraw : public testing::TestWithParam<ListCase> {};

TEST_P(DrawListMatchesDraw, OnEveryPixelType) {
    ovantra_test::ForEachPixelType([]<class T>() {
        // Leaves the lambda for this one type; the remaining pixel types still run.
        if (GetParam().integersOnly && !std::is_integral_v<T>) return;
        ExpectSameAsDrawOneAfterAnother<T>(GetParam(), OneChannel[0], 1);
    });
}

TEST_P(DrawListMatchesDraw, OnStridedAndMultichannelLayouts) {
    for (const Strides& layout : OneChannel)
        ExpectSameAsDrawOneAfterAnother<std::uint8_t>(GetParam(), layout, 1);
    ExpectSameAsDrawOneAfterAnother<std::uint16_t>(GetParam(), Interleaved, 3);
    ExpectSameAsDrawOneAfterAnother<std::int32_t>(GetParam(), Planes, 2);
    // Skips the lists made of XOR and OR, which would be refused on float and so could not be
    // compared.
    if (!GetParam().integersOnly)
        ExpectSameAsDrawOneAfterAnother<float>(GetParam(), Interleaved, 3);
}

INSTANTIATE_TEST_SUITE_P(Lists, DrawListMatchesDraw, testing::ValuesIn(Lists),
                         [](const testing::TestParamInfo<ListCase>& list) {
                             std::string name;
                             // GoogleTest wants test names without spaces or punctuation: "partly
                             // outside" becomes partlyoutside. The cast is needed because isalnum
                             // is undefined for negative char values.
                             for (const char* c = list.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// A taller image and a longer list of the demo's sizes, where the bands that DrawList chooses
// itself are many and most ellipses lie within one.
TEST(DrawList, ChosenBandsMatchDrawOnALongList) {
    constexpr std::int32_t W = 300, H = 1100;
    std::mt19937_64 random(5);
    std::vector<Item<std::uint8_t>> items;
    for (int i = 0; i < 3000; ++i) {
        const double a = std::uniform_real_distribution<double>(40, 89)(random);
        // The upper end is at least 37, because a is at least 40, so the range is valid and the
        // ellipse is longer than it is wide.
        const double b = std::uniform_real_distribution<double>(3, a - 3)(random);
        const Ellipse e{std::uniform_int_distribution<std::int32_t>(-50, W + 50)(random),
                        std::uniform_int_distribution<std::int32_t>(-50, H + 50)(random), a, b,
                        std::uniform_real_distribution<double>(0, 7)(random)};
        // The casts keep the low eight bits, so the colours repeat after 256 items. The two are
        // complements and thus differ: item 5 has 5 and 250, item 256 has 0 and 255.
        items.push_back({e, {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(~i)}});
    }
    std::vector<std::uint8_t> sequential(W * H, 0);
    for (const auto& item : items)
        ovantra::Draw(ovantra::ImageRef{sequential.data(), W, H, W}, item.ellipse, item.paint);
    // The second option stays 0 below, which leaves the band height to DrawList while the thread
    // count varies.
    for (const std::uint32_t threads : {0u, 2u, 3u, 8u}) {
        std::vector<std::uint8_t> listed(W * H, 0);
        ovantra::DrawList(ovantra::ImageRef{listed.data(), W, H, W}, items.data(), items.size(),
                          {threads, 0});
        EXPECT_TRUE(listed == sequential) << threads << " threads";
    }
}

// An image of one row per band and more threads than bands, and a list without items.
TEST(DrawList, FewerBandsThanThreadsAndEmptyLists) {
    std::vector<std::uint8_t> pixels(4 * 3, 7);
    const ovantra::ImageRef image{pixels.data(), 4, 3, 4};
    const Item<std::uint8_t> item{{1, 1, 2, 1.5, 0.3}, {9, 4}};
    std::vector<std::uint8_t> expected = pixels;
    ovantra::Draw(ovantra::ImageRef{expected.data(), 4, 3, 4}, item.ellipse, item.paint);
    // Three rows in bands of one row make three bands for 64 threads.
    ovantra::DrawList(image, &item, 1, {64, 1});
    EXPECT_TRUE(pixels == expected);
    // A null list is accepted when the count is 0. So is an image without pixels whose data is
    // null, as the next call shows; neither may touch the pixels drawn above.
    ovantra::DrawList(image, static_cast<const Item<std::uint8_t>*>(nullptr), 0);
    ovantra::DrawList(ovantra::ImageRef{nullptr, 0, 0, 0}, &item, 1, {});
    EXPECT_TRUE(pixels == expected);
}

// The centre rule's lists: sub-pixel centres, so that a band's rows are never those of a shifted
// ellipse; semi-axes of 0 and below a pixel; rings. The reference draws each item by the public
// calls that define it: Draw, or Fill and Ring for a ring.
template <class T> using CentreItem = ovantra::CentreListItem<T>;

// As with ListKind, the value seeds the generator, and it is also the number printed in the trace
// of a failure.
enum class CentreListKind { Mixed, Rings, XorRings, Huge };

template <class T> std::vector<CentreItem<T>> MakeCentreList(CentreListKind kind, int channels) {
    std::mt19937_64 random(static_cast<std::uint64_t>(kind) * 104729 + 3);
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const auto colour = [&] { return RandomColour<T>(random, channels); };
    std::vector<CentreItem<T>> items;
    for (int i = 0; i < 50; ++i) {
        // The last member, the width, starts at 0, which stands for an outline drawn by Draw
        // rather than a ring.
        CentreItem<T> item{{uniform(-30, Width + 30), uniform(-30, Height + 30), uniform(0, 40),
                            uniform(0, 40), uniform(-7, 7)},
                           {},
                           0};
        // Flattens every seventh ellipse: items 0, 14, 28 and 42 get a b below 0.6, items 7, 21,
        // 35 and 49 get exactly 0.
        if (i % 7 == 0) item.ellipse.b = i % 2 ? 0 : uniform(0, 0.6);
        // Replaces the semi-axes, flattened ones included, and puts the centre between b rows
        // above the image and row 0, so that the lower part of the ellipse reaches towards the
        // picture.
        if (kind == CentreListKind::Huge) {
            item.ellipse.a = uniform(100, 3000);
            item.ellipse.b = uniform(50, item.ellipse.a);
            item.ellipse.cy = uniform(-item.ellipse.b, 0);
        }
        // Mixed keeps width 0 throughout. The other kinds, Huge among them, get rings from 0.3 to
        // 12 wide.
        if (kind != CentreListKind::Mixed) item.width = uniform(0.3, 12);
        const std::uint64_t given = random();
        if (kind == CentreListKind::XorRings) {
            // On floating point this would leave the items without paint, so the caller does not
            // ask for this kind there.
            if constexpr (std::is_integral_v<T>) item.paint.xorOutline = colour();
        } else {
            if (given & 1) item.paint.fill = colour();
            if (given & 2) item.paint.outline = colour();
            if constexpr (std::is_integral_v<T>) {
                if (given & 4) item.paint.orFill = Flag<T>(static_cast<std::size_t>(i), channels);
                if (given & 8) item.paint.xorOutline = colour();
            }
        }
        items.push_back(item);
    }
    if (kind == CentreListKind::XorRings) {
        const std::vector<CentreItem<T>> firsts = items;
        // The 50 rings follow again in reverse, ring 49 first and ring 0 last, so each pixel a
        // ring covers is XOR-ed by it twice.
        items.insert(items.end(), firsts.rbegin(), firsts.rend());
    }
    return items;
}

// The order of the calls is part of what DrawList must match: the outline goes over the fill, the
// OR-ed fill over both, and the XOR ring last. Where they overlap, another order could give other
// values.
template <class T> void DrawCentreItem(const ovantra::BasicImageRef<T>& image, const CentreItem<T>& item) {
    if (item.width == 0) return ovantra::Draw(image, item.ellipse, item.paint);
    const ovantra::BasicPaint<T>& paint = item.paint;
    if (paint.fill) ovantra::Fill(image, item.ellipse, *paint.fill);
    if (paint.outline) ovantra::Ring(image, item.ellipse, item.width, *paint.outline);
    if (paint.orFill) ovantra::Fill(image, item.ellipse, *paint.orFill, ovantra::Op::Or);
    if (paint.xorOutline)
        ovantra::Ring(image, item.ellipse, item.width, *paint.xorOutline, ovantra::Op::Xor);
}

template <class T>
void ExpectCentreListSameAsOneAfterAnother(CentreListKind kind, const Strides& layout,
                                           int channels) {
    SCOPED_TRACE(testing::Message() << ovantra_test::TypeName<T>() << ", " << layout.name << ", "
                                    << channels << " channels, list " << static_cast<int>(kind));
    const std::vector<CentreItem<T>> items = MakeCentreList<T>(kind, channels);
    TypedImage<T> sequential(Width, Height, channels, layout);
    const std::vector<T> background = sequential.Elements();
    for (const CentreItem<T>& item : items) DrawCentreItem(sequential.Ref(), item);
    // Rings drawn twice must give back the background here too, and the other lists must leave a
    // mark, so that the comparisons below have something to compare.
    if (kind == CentreListKind::XorRings)
        EXPECT_EQ(ovantra_test::FirstDifference(sequential.Elements(), background), -1);
    else
        EXPECT_NE(ovantra_test::FirstDifference(sequential.Elements(), background), -1);
    for (const std::uint32_t threads : ThreadCounts) {
        for (const std::int32_t bandHeight : BandHeights) {
            TypedImage<T> listed(Width, Height, channels, layout);
            ovantra::DrawList(listed.Ref(), items.data(), items.size(), {threads, bandHeight});
            EXPECT_EQ(ovantra_test::FirstDifference(listed.Elements(), sequential.Elements()), -1)
                << threads << " threads, bands of " << bandHeight << " rows";
        }
    }
}

TEST(DrawListCentres, MatchesDrawingOneAfterAnother) {
    for (const CentreListKind kind : {CentreListKind::Mixed, CentreListKind::Rings,
                                      CentreListKind::XorRings, CentreListKind::Huge}) {
        ExpectCentreListSameAsOneAfterAnother<std::uint8_t>(kind, OneChannel[0], 1);
        ExpectCentreListSameAsOneAfterAnother<std::uint8_t>(kind, OneChannel[1], 1);
        ExpectCentreListSameAsOneAfterAnother<std::uint16_t>(kind, Interleaved, 3);
        ExpectCentreListSameAsOneAfterAnother<std::int32_t>(kind, Planes, 2);
        // XOR is refused on floating point, so the list of XOR rings is left out for double.
        if (kind != CentreListKind::XorRings)
            ExpectCentreListSameAsOneAfterAnother<double>(kind, OneChannel[2], 1);
    }
}

TEST(DrawListCentres, RefusesABadWidthAndDrawsNothing) {
    std::vector<std::uint8_t> pixels(20 * 10, 3);
    const std::vector<std::uint8_t> before = pixels;
    const ovantra::ImageRef image{pixels.data(), 20, 10, 20};
    // Returns the Error's text, or an empty string if nothing was refused, in which the search
    // below finds nothing and the test fails. The item with the bad width comes second, after a
    // valid one, so drawing before all widths are checked would change the pixels.
    const auto refusal = [&](double width) -> std::string {
        const CentreItem<std::uint8_t> items[] = {
            {{5.5, 5, 3, 2, 0}, {std::uint8_t{1}, {}}, 0},
            {{5.5, 5, 3, 2, 0}, {{}, std::uint8_t{2}}, width},
        };
        try {
            ovantra::DrawList(image, items, 2);
        } catch (const ovantra::Error& e) {
            return e.what();
        }
        return "";
    };
    // Negative, not a number, infinite, and finite but too large.
    for (const double width : {-1.0, std::nan(""), HUGE_VAL, 3e6})
        EXPECT_NE(refusal(width).find("ovantra::DrawList: items[1].width is "), std::string::npos)
            << refusal(width);
    EXPECT_TRUE(pixels == before);
}

// A tile of a larger picture, drawn with the items in the picture's coordinates, is exactly that
// tile of the whole picture's drawing, for either rule, whatever the threads and bands. The
// centre rule's items are not moved into the tile: a centre such as -2^-50 would round there.
template <class Item> void ExpectTilesOfThePicture(const std::vector<Item>& items) {
    constexpr std::int32_t W = 150, H = 120;
    std::vector<std::uint8_t> whole(W * H, 0);
    ovantra::DrawList(ovantra::ImageRef{whole.data(), W, H, W}, items.data(), items.size(), {1, 0});
    // Column, row, width and height of each tile: the whole picture, a strip of full height, three
    // full rows, the lower right corner and its last pixel. A tile must lie inside the picture, as
    // its pixels are looked up there: 101 + 49 = 150 and 77 + 43 = 120.
    for (const auto [x0, y0, w, h] : {std::array{0, 0, W, H}, std::array{37, 0, 50, 120},
                                      std::array{0, 61, 150, 3}, std::array{101, 77, 49, 43},
                                      std::array{149, 119, 1, 1}}) {
        for (const std::uint32_t threads : {1u, 3u}) {
            std::vector<std::uint8_t> tile(static_cast<std::size_t>(w * h), 0);
            // One thread goes with the band height DrawList chooses, three threads with bands of a
            // single row.
            ovantra::DrawListOptions options{threads, threads == 1 ? 0 : 1};
            // Pixel 0, 0 of the tile stands for column x0 and row y0 of the picture; the items
            // themselves are passed unchanged.
            options.firstColumn = x0;
            options.firstRow = y0;
            ovantra::DrawList(ovantra::ImageRef{tile.data(), w, h, w}, items.data(), items.size(),
                              options);
            // Pixel 2, 1 of the tile at 37, 0 is element 1 * 50 + 2 = 52 there and element 1 * 150
            // + 37 + 2 = 189 of the whole. The first difference ends this function, which keeps
            // one fault from being reported for thousands of pixels.
            for (std::int32_t y = 0; y < h; ++y)
                for (std::int32_t x = 0; x < w; ++x)
                    ASSERT_EQ(tile[static_cast<std::size_t>(y * w + x)],
                              whole[static_cast<std::size_t>((y0 + y) * W + x0 + x)])
                        << "tile at " << x0 << ", " << y0 << ", pixel " << x << ", " << y << ", "
                        << threads << " threads";
        }
    }
}

TEST(DrawListParts, ATileIsThatPartOfThePicture) {
    std::mt19937_64 random(21);
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    std::vector<Item<std::uint8_t>> trace;
    std::vector<CentreItem<std::uint8_t>> centres;
    for (int i = 0; i < 80; ++i) {
        const double a = uniform(0.5, 70), b = uniform(0.5, 70), angle = uniform(-4, 4);
        const auto colour = static_cast<std::uint8_t>(1 + i);
        // The cast cuts the fraction off, as this rule takes whole-numbered centres. The colours
        // run from 1 to 80 and from 255 down to 176, so the two of an item differ.
        trace.push_back({{static_cast<std::int32_t>(uniform(-60, 210)),
                          static_cast<std::int32_t>(uniform(-60, 180)), a, b, angle},
                         {colour, static_cast<std::uint8_t>(255 - i)}});
        centres.push_back({{uniform(-60, 210), uniform(-60, 180), a, b, angle},
                           {colour, {}, std::uint8_t{0x81}},
                           i % 3 == 0 ? uniform(0.5, 6) : 0});
    }
    // A circle through pixel centres whose own centre is a hair off the grid.
    centres.push_back({{-0x1p-50, 60, 100, 100, 0}, {std::uint8_t{7}, std::uint8_t{9}}, 0});
    // The same hair's breadth, now in the row coordinate and on a ring.
    centres.push_back({{140.5, 0x1p-45, 90, 30.25, 0}, {{}, std::uint8_t{3}}, 2});
    ExpectTilesOfThePicture(trace);
    ExpectTilesOfThePicture(centres);
}

TEST(DrawListParts, RefusesAnOffsetOutsideTheRange) {
    std::vector<std::uint8_t> pixels(16, 0);
    const Item<std::uint8_t> item{{1, 1, 2, 1.5, 0.3}, {9, 4}};
    // The values just outside the range at either end: -1, and 2^31, one more than a std::int32_t
    // can hold.
    for (const std::int64_t bad : {std::int64_t{-1}, std::int64_t{1} << 31}) {
        ovantra::DrawListOptions options;
        options.firstRow = bad;
        EXPECT_THROW(ovantra::DrawList(ovantra::ImageRef{pixels.data(), 4, 4, 4}, &item, 1, options),
                     ovantra::Error);
        // Set back to a valid value, so that the second Error can come from the column alone.
        options.firstRow = 0;
        options.firstColumn = bad;
        EXPECT_THROW(ovantra::DrawList(ovantra::ImageRef{pixels.data(), 4, 4, 4}, &item, 1, options),
                     ovantra::Error);
    }
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p == 0; }));
}

} // namespace
