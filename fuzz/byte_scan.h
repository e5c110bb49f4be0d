// Scans of pixel runs eight bytes at a time: the fuzz checks look at every pixel of the images
// they draw on, and byte by byte that would cost most of each run.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the word scan counts bytes from the low end");

// The index of the first of the n bytes at p that is not v, or n.
inline std::size_t FindByteOtherThan(const std::uint8_t* p, std::size_t n, std::uint8_t v) {
    const std::uint64_t pattern = 0x0101010101010101ull * v;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (const std::uint64_t diff = word ^ pattern) return i + std::countr_zero(diff) / 8;
    }
    for (; i < n; ++i)
        if (p[i] != v) return i;
    return n;
}

inline bool AllBytesAre(const std::uint8_t* p, std::size_t n, std::uint8_t v) {
    return FindByteOtherThan(p, n, v) == n;
}

// The index of the first byte where the n bytes at p and at q differ, or n.
inline std::size_t FindDifference(const std::uint8_t* p, const std::uint8_t* q, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, p + i, 8);
        std::memcpy(&y, q + i, 8);
        if (const std::uint64_t diff = x ^ y) return i + std::countr_zero(diff) / 8;
    }
    for (; i < n; ++i)
        if (p[i] != q[i]) return i;
    return n;
}
