// When memory runs out in a drawing thread, DrawList hands std::bad_alloc to its caller once
// every thread has stopped. This program replaces the global operator new so that large
// allocations can be made to fail, and so it runs apart from the other tests.
#include <ovantra/ovantra.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Allocations of this many bytes or more fail while set: a fill of more than about a thousand
// visible rows takes its edge table from the heap, the bookkeeping of a short list does not.
std::atomic<std::size_t> failFrom{0};

} // namespace

void* operator new(std::size_t size) {
    const std::size_t limit = failFrom.load();
    if (limit != 0 && size >= limit) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(DrawListMemory, BadAllocInADrawingThreadReachesTheCaller) {
    constexpr std::int32_t Width = 64, Height = 3000;
    std::vector<std::uint8_t> pixels(std::size_t{Width} * Height, 0);
    const ovantra::ImageRef image{pixels.data(), Width, Height, Width};
    // Each band sees some 1500 rows of this ellipse, far larger than the image.
    const ovantra::ListItem<std::uint8_t> items[] = {
        {{32, 1500, 100000, 90000, 0.2}, {5}},
        {{10, 10, 5, 3, 0}, {7}},
    };
    for (const std::uint32_t threads : {1u, 2u, 4u}) {
        failFrom = 5000;
        EXPECT_THROW(ovantra::DrawList(image, items, 2, {threads, 1500}), std::bad_alloc)
            << threads << " threads";
        failFrom = 0;
    }
    // Memory back, the same list draws.
    ovantra::DrawList(image, items, 2, {2, 1500});
    EXPECT_EQ(pixels[std::size_t{Width} * 2999], 5);
}

} // namespace
