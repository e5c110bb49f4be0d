// The band producer alone: bands reach the consumer in order, tiling the image once, each drawn
// as the whole list would draw those rows; a failure on either side stops both and comes back
// to the caller.
#include "cli/band_producer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using Item = ovantra::ListItem<std::uint8_t>;

constexpr std::int32_t Width = 40;
constexpr std::int32_t Height = 57;

// Lends one buffer per slot and can be told to throw when asked for the band that starts at
// failAtRow. The default of -1 matches no band, since rows count from 0.
class Buffers : public BandStore<std::uint8_t> {
public:
    explicit Buffers(std::size_t slots, std::int32_t failAtRow = -1)
        : buffers_(slots), failAtRow_(failAtRow) {}
    std::size_t Slots() const override { return buffers_.size(); }
    ovantra::BasicImageRef<std::uint8_t> Prepare(std::size_t slot, std::int32_t firstRow,
                                                 std::int32_t rows) override {
        if (firstRow == failAtRow_) throw std::runtime_error("no buffer");
        // Starts from 1, the background Whole uses too, so pixels that no ellipse touches compare
        // equal. A reused slot also loses the pixels of its earlier band here.
        buffers_[slot].assign(static_cast<std::size_t>(Width * rows), 1);
        return {buffers_[slot].data(), Width, rows, Width};
    }

private:
    std::vector<std::vector<std::uint8_t>> buffers_;
    std::int32_t failAtRow_;
};

// Sixty ellipses with centres from row -10 to row 56: the first lies wholly above the image,
// others cross its edges. Distinct fills (2 to 61) and XOR outlines make the result depend on the
// drawing order wherever ellipses overlap.
std::vector<Item> Items() {
    std::vector<Item> items;
    for (int i = 0; i < 60; ++i)
        items.push_back({{(i * 7) % Width, (i * 11) % (Height + 20) - 10, 2.0 + i % 9, 1.5 + i % 4,
                          0.1 * i},
                         {.fill = static_cast<std::uint8_t>(i + 2), .xorOutline = 0x80}});
    return items;
}

// The reference: every item drawn in list order straight onto the full image, with no bands or
// threads.
std::vector<std::uint8_t> Whole(const std::vector<Item>& items) {
    std::vector<std::uint8_t> pixels(Width * Height, 1);
    for (const Item& item : items)
        ovantra::Draw(ovantra::ImageRef{pixels.data(), Width, Height, Width}, item.ellipse,
                      item.paint);
    return pixels;
}

TEST(BandProducer, BandsInOrderMakeTheWholeDrawing) {
    const std::vector<Item> items = Items();
    double meanRows = 0;
    const std::vector<ItemRows> rows = RowsOfItems(std::span<const Item>(items), Height, meanRows);
    // Of 57 rows, a height of 4 leaves a last band of 1 row and 13 leaves one of 5; 57 is a single
    // band, and 62 is cut to 57 in the call.
    for (const std::int32_t bandHeight : {1, 4, 13, Height, Height + 5}) {
        for (const std::size_t slots : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::to_string(bandHeight) + " rows, " + std::to_string(slots) + " slots");
            Buffers store(slots);
            std::vector<std::uint8_t> image;
            std::int32_t nextRow = 0;
            std::size_t lastDone = 0;
            ProduceBands<std::uint8_t>(
                std::span<const Item>(items), std::span<const ItemRows>(rows), Height,
                std::min(bandHeight, Height), {.threads = 2}, store,
                [&](const DrawnBand<std::uint8_t>& band) {
                    // Each band must start where the one before ended, which rules out gaps,
                    // overlaps and swapped bands.
                    EXPECT_EQ(band.firstRow, nextRow);
                    nextRow += band.rows.height;
                    // Copied during the call, because the store may refill this slot for a later
                    // band.
                    image.insert(image.end(), band.rows.pixels,
                                 band.rows.pixels + band.rows.height * band.rows.stride);
                },
                [&](std::size_t done, std::size_t total) {
                    // Progress may repeat a count but must not go back or pass the total.
                    EXPECT_GE(done, lastDone);
                    EXPECT_LE(done, total);
                    lastDone = done;
                });
            EXPECT_EQ(nextRow, Height);
            EXPECT_EQ(image, Whole(items));
        }
    }
}

TEST(BandProducer, AFailureOnEitherSideStopsBoth) {
    const std::vector<Item> items = Items();
    double meanRows = 0;
    const std::vector<ItemRows> rows = RowsOfItems(std::span<const Item>(items), Height, meanRows);
    for (const bool inConsumer : {true, false}) {
        SCOPED_TRACE(inConsumer ? "consumer" : "store");
        // With bands of 5 rows, the fifth starts at row 20. A row that is no multiple of 5 would
        // start no band, and neither failure would happen.
        Buffers store(2, inConsumer ? -1 : 20);
        std::int32_t consumedRows = 0;
        EXPECT_THROW(ProduceBands<std::uint8_t>(
                         std::span<const Item>(items), std::span<const ItemRows>(rows), Height, 5,
                         {.threads = 2}, store,
                         [&](const DrawnBand<std::uint8_t>& band) {
                             // Throws before the band is counted, so exactly the four bands before
                             // it, 20 rows, are in consumedRows.
                             if (inConsumer && band.firstRow == 20)
                                 throw std::runtime_error("disk full");
                             consumedRows += band.rows.height;
                         },
                         nullptr),
                     std::runtime_error);
        // None after the failure; the consumer may stop before it takes every band drawn before
        // a failure of the store.
        if (inConsumer) EXPECT_EQ(consumedRows, 20);
        else EXPECT_LE(consumedRows, 20);
    }
}

} // namespace
