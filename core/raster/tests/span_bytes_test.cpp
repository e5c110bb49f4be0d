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

} // namespace
