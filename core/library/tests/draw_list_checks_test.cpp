// DrawList checks the whole list before it draws: a refused item anywhere, the last of many
// among them, leaves the image as it was, and the Error names the item's index and its field.
#include "typed_image.h"

#include <ovantra/ovantra.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using ovantra::Ellipse;
template <class T> using Item = ovantra::ListItem<T>;

constexpr std::int32_t Width = 64, Height = 48;

// Items that draw, each of them, so that a list drawn in part would show.
template <class T> std::vector<Item<T>> GoodList(std::size_t count, int channels) {
    std::vector<Item<T>> items;
    for (std::size_t i = 0; i < count; ++i) {
        // The value runs from 1 to 100 and then starts over: item 99 gets 100, item 100 gets 1
        // again. It fits a std::uint8_t and is not zero.
        ovantra::BasicColour<T> colour(static_cast<T>(i % 100 + 1));
        // A colour made from one value counts as having one, and DrawList refuses a count other
        // than the image's, so the count is set to match.
        colour.channels = channels;
        // Valid by construction: the centre falls inside the image and both semi-axes are at least
        // 2. Item 10, for example, has its centre at 70 % 64 = 6 and 130 % 48 = 34, with semi-axes
        // 13 and 2.
        const Ellipse e{static_cast<std::int32_t>(i * 7 % Width),
                        static_cast<std::int32_t>(i * 13 % Height),
                        3.0 + static_cast<double>(i % 11), 2.0 + static_cast<double>(i % 5),
                        0.1 * static_cast<double>(i)};
        items.push_back({e, {colour, colour}});
    }
    return items;
}

// Compares the image's elements before and after the call, and the start of the Error's text with
// message. The default options ask for two threads and bands of 5 rows, so that the 48 rows do not
// divide evenly.
template <class T>
void ExpectRefusedUntouched(std::vector<Item<T>> items, int channels, const std::string& message,
                            const ovantra::DrawListOptions& options = {2, 5}) {
    ovantra_test::TypedImage<T> image(Width, Height, channels,
                                      {"interleaved", channels * Width, channels, 1});
    const std::vector<T> before = image.Elements();
    try {
        ovantra::DrawList(image.Ref(), items.data(), items.size(), options);
        // This failure does not end the function, so the image is still compared below when
        // nothing was refused.
        ADD_FAILURE() << "not refused; expected " << message;
    } catch (const ovantra::Error& error) {
        // A search backwards from position 0 can match at the start alone, which makes this a
        // prefix test: the text after the prefix is left open.
        EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what();
    }
    EXPECT_EQ(ovantra_test::FirstDifference(image.Elements(), before), -1) << message;
}

struct ItemRefusal {
    std::size_t index;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    void (*spoil)(Item<std::uint8_t>&);
    const char* message;
};

// An index must lie below the 1000 items the test makes and agree with the number written in its
// message.
const ItemRefusal ItemRefusals[] = {
    {999, [](Item<std::uint8_t>& i) { i.ellipse.a = 0; },
     "ovantra::DrawList: items[999].ellipse.a is 0; it must be"},
    {0, [](Item<std::uint8_t>& i) { i.ellipse.b = 2e6; },
     "ovantra::DrawList: items[0].ellipse.b is 2e+06; it must be"},
    {500, [](Item<std::uint8_t>& i) { i.ellipse.angle = std::numeric_limits<double>::infinity(); },
     "ovantra::DrawList: items[500].ellipse.angle is inf; it must be finite"},
    {999, [](Item<std::uint8_t>& i) { i.paint.outline = ovantra::Colour(1, 2, 3); },
     "ovantra::DrawList: items[999].paint.outline has 3 values; image.channels is 2"},
    {998, [](Item<std::uint8_t>& i) { i.paint.xorOutline = ovantra::Colour(1); },
     "ovantra::DrawList: items[998].paint.xorOutline has 1 value; image.channels is 2"},
};

TEST(DrawListChecks, ARefusedItemAnywhereDrawsNothing) {
    for (const ItemRefusal& refusal : ItemRefusals) {
        // Made anew for each refusal, so that the item spoiled before is valid again and one fault
        // alone can be reported.
        std::vector<Item<std::uint8_t>> items = GoodList<std::uint8_t>(1000, 2);
        refusal.spoil(items[refusal.index]);
        for (const std::uint32_t threads : {1u, 2u, 8u})
            ExpectRefusedUntouched(items, 2, refusal.message, {threads, 0});
    }
}

TEST(DrawListChecks, XorAndOrAreRefusedOnFloatingPointItems) {
    std::vector<Item<float>> items = GoodList<float>(300, 1);
    items[299].paint.orFill = 1.f;
    ExpectRefusedUntouched(items, 1,
                           "ovantra::DrawList: items[299].paint.orFill's op is Op::Or on float");
    std::vector<Item<double>> doubles = GoodList<double>(300, 1);
    doubles[7].paint.xorOutline = 1.0;
    ExpectRefusedUntouched(
        doubles, 1, "ovantra::DrawList: items[7].paint.xorOutline's op is Op::Xor on double");
}

TEST(DrawListChecks, TheImageTheItemsAndTheOptionsAreChecked) {
    std::vector<Item<std::uint8_t>> items = GoodList<std::uint8_t>(10, 1);
    ExpectRefusedUntouched(items, 1, "ovantra::DrawList: options.bandHeight is -1; it must be >= 0",
                           {2, -1});
    std::uint8_t pixel = 0;
    // The count is 0 and the image is valid, so the Error must come from the options: they are
    // checked even when there is nothing to draw.
    EXPECT_THROW(ovantra::DrawList(ovantra::ImageRef{&pixel, 1, 1, 1}, items.data(), 0, {0, -5}),
                 ovantra::Error);
    try {
        ovantra::DrawList(ovantra::ImageRef{&pixel, 1, 1, 1},
                          static_cast<const Item<std::uint8_t>*>(nullptr), 3);
        ADD_FAILURE() << "a null list of three items drew";
    } catch (const ovantra::Error& error) {
        EXPECT_STREQ(error.what(), "ovantra::DrawList: items is null for count 3");
    }
    try {
        // Two pixels in a row with a stride of 1: the rows would overlap.
        ovantra::DrawList(ovantra::ImageRef{&pixel, 2, 1, 1}, items.data(), items.size());
        ADD_FAILURE() << "a stride below the width drew";
    } catch (const ovantra::Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("ovantra::DrawList: image.stride is 1", 0), 0u)
            << error.what();
    }
    EXPECT_EQ(pixel, 0);
    // An empty image still has its items checked, as Draw checks the ellipse on one.
    items[3].ellipse.a = std::nan("");
    EXPECT_THROW(ovantra::DrawList(ovantra::ImageRef{nullptr, 0, 5, 0}, items.data(), items.size()),
                 ovantra::Error);
}

} // namespace
