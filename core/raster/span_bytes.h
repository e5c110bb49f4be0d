// Sets a run of bytes to one value: the fill's spans. Runs up to 128 bytes, most rows of a small
// ellipse, are written inline by two to eight overlapping stores; a call to memset costs more
// than they do, and its register saves weigh on the span walk around it. Longer runs go to
// memset.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace span_bytes {

// A value's byte repeated, 16 of them, stored unaligned. Without SSE2 (ARM64) two 8-byte
// stores, which compilers there merge into one vector store.
#if defined(__SSE2__)
using Bytes16 = __m128i;
inline Bytes16 Repeat16(std::uint8_t value) {
    return _mm_set1_epi8(static_cast<char>(value));
}
inline void Store16(std::uint8_t* p, Bytes16 v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#else
struct Bytes16 {
    std::uint64_t half;
};
inline Bytes16 Repeat16(std::uint8_t value) {
    return {0x0101010101010101u * value};
}
inline void Store16(std::uint8_t* p, Bytes16 v) {
    std::memcpy(p, &v.half, 8);
    std::memcpy(p + 8, &v.half, 8);
}
#endif
inline void Store8(std::uint8_t* p, std::uint64_t v) {
    std::memcpy(p, &v, sizeof v);
}
inline void Store4(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, sizeof v);
}

// Bytes p[0 ... n - 1] set to value, n >= 1.
inline void Set(std::uint8_t* p, std::size_t n, std::uint8_t value) {
    if (n >= 16) {
        if (n > 128) {
            std::memset(p, value, n);
            return;
        }
        const Bytes16 v = Repeat16(value);
        if (n > 64) {
            Store16(p + 32, v);
            Store16(p + 48, v);
            Store16(p + n - 64, v);
            Store16(p + n - 48, v);
        }
        if (n > 32) {
            Store16(p + 16, v);
            Store16(p + n - 32, v);
        }
        Store16(p, v);
        Store16(p + n - 16, v);
    } else if (n >= 4) {
        const std::uint64_t v = 0x0101010101010101u * value;
        if (n >= 8) {
            Store8(p, v);
            Store8(p + n - 8, v);
        } else {
            Store4(p, static_cast<std::uint32_t>(v));
            Store4(p + n - 4, static_cast<std::uint32_t>(v));
        }
    } else {
        p[0] = value;
        p[n / 2] = value;
        p[n - 1] = value;
    }
}

// An 8-byte pattern repeated, for pixels wider than a byte.
#if defined(__SSE2__)
inline Bytes16 Repeat16Words(std::uint64_t word) {
    return _mm_set1_epi64x(static_cast<long long>(word));
}
#else
inline Bytes16 Repeat16Words(std::uint64_t word) {
    return {word};
}
#endif

// Bytes p[0 ... n - 1] set to word's 8 bytes repeated, where n >= 16 and both n and 16 are
// multiples of the pattern's period (a pixel of 2, 4 or 8 bytes), so that the last store,
// overlapping the one before it, lands in step with the pattern.
inline void SetWords(std::uint8_t* p, std::size_t n, std::uint64_t word) {
    const Bytes16 v = Repeat16Words(word);
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        Store16(p + i, v);
        Store16(p + i + 16, v);
    }
    if (i + 16 <= n) Store16(p + i, v);
    Store16(p + n - 16, v);
}

// As Set, with the stores of a long run going past the caches: for a fill far larger than they
// are, whose lines would only be read in to be overwritten and pushed out again. A run of the
// stores ends with EndStreaming, before the pixels are handed over.
inline void SetStreaming(std::uint8_t* p, std::size_t n, std::uint8_t value) {
#if defined(__SSE2__)
    if (n < 256) {
        Set(p, n, value);
        return;
    }
    const __m128i v = _mm_set1_epi8(static_cast<char>(value));
    std::uint8_t* const end = p + n;
    Store16(p, v);
    auto* q = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(p) + 16) &
                                              ~std::uintptr_t{15});
    for (; q + 16 <= end; q += 16) _mm_stream_si128(reinterpret_cast<__m128i*>(q), v);
    Store16(end - 16, v);
#else
    Set(p, n, value); // no streaming stores here: plain ones
#endif
}

// Orders the streaming stores before whatever follows, as other threads see it.
inline void EndStreaming() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

// A fill of more than this many pixels streams its long runs (SetStreaming): it outgrows the
// caches, so that their lines would be read in only to be pushed out again.
inline constexpr double StreamingPixels = 16.0 * 1024 * 1024;

} // namespace span_bytes
