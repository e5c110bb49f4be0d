// The span writers against memset: every length up to well past the longest inline and the
// shortest streaming run, at every alignment within a cache line, with the bytes around the run
// left alone.
#include "raster/span_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Writer = void (*)(std::uint8_t*, std::size_t, std::uint8_t);

testing::AssertionResult WritesAsMemset(Writer write) {
    constexpr std::size_t Margin = 64, Longest = 600;
    std::vector<std::uint8_t> ours(Longest + 3 * Margin), theirs(ours.size());
    for (std::size_t offset = 0; offset < Margin; ++offset) {
        for (std::size_t n = 1; n <= Longest; ++n) {
            for (std::size_t i = 0; i < ours.size(); ++i)
                ours[i] = theirs[i] = static_cast<std::uint8_t>(i * 7 + 1);
            write(ours.data() + Margin + offset, n, 0xA5);
            span_bytes::EndStreaming();
            std::memset(theirs.data() + Margin + offset, 0xA5, n);
            if (ours != theirs)
                return testing::AssertionFailure() << "length " << n << " at offset " << offset;
        }
    }
    return testing::AssertionSuccess();
}

TEST(SpanBytes, SetWritesTheRunAndNothingElse) {
    EXPECT_TRUE(WritesAsMemset(span_bytes::Set));
}

TEST(SpanBytes, SetStreamingWritesTheRunAndNothingElse) {
    EXPECT_TRUE(WritesAsMemset(span_bytes::SetStreaming));
}

// Wider pixels: a run of n pixels of `period` bytes each, against the pattern copied pixel by
// pixel, at every byte alignment.
TEST(SpanBytes, SetWordsWritesWholePixelsAndNothingElse) {
    constexpr std::size_t Margin = 64, Longest = 300;
    const std::uint8_t pixel[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    for (const std::size_t period : {2u, 4u, 8u}) {
        std::uint8_t pattern[8];
        for (std::size_t i = 0; i < 8; ++i) pattern[i] = pixel[i % period];
        std::uint64_t word;
        std::memcpy(&word, pattern, 8);
        std::vector<std::uint8_t> ours(Longest + 3 * Margin), theirs(ours.size());
        for (std::size_t offset = 0; offset < Margin; ++offset) {
            for (std::size_t n = 16; n <= Longest; n += period) {
                for (std::size_t i = 0; i < ours.size(); ++i)
                    ours[i] = theirs[i] = static_cast<std::uint8_t>(i * 7 + 1);
                span_bytes::SetWords(ours.data() + Margin + offset, n, word);
                for (std::size_t i = 0; i < n; ++i)
                    theirs[Margin + offset + i] = pattern[i % period];
                ASSERT_EQ(ours, theirs) << period << "-byte pixels, " << n << " bytes at offset "
                                        << offset;
            }
        }
    }
}

} // namespace
