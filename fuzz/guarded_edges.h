// An edge table of exactly the entries a call may write, between guard entries that hold a
// marker and are poisoned for AddressSanitizer while the rasterizer runs, so that even a stray
// read of them is reported; without AddressSanitizer (the corpus replay) the marker still shows a
// stray write.
#pragma once

#include "raster/raster.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class GuardedEdges {
public:
    static constexpr std::int32_t Guard = 8; // entries before entry 0 and after the last
    static constexpr std::int32_t GuardEntry = 0x0BADF00D;

    // count entries, each NoEdge.
    explicit GuardedEdges(std::int32_t count)
        : count_(count), store_(static_cast<std::size_t>(count + 2 * Guard), GuardEntry) {
        std::fill_n(store_.begin() + Guard, count, NoEdge);
        Poison(true);
    }
    ~GuardedEdges() { Poison(false); }
    GuardedEdges(const GuardedEdges&) = delete;
    GuardedEdges& operator=(const GuardedEdges&) = delete;

    std::int32_t Count() const { return count_; }
    std::int32_t* Data() { return store_.data() + Guard; }
    std::int32_t operator[](std::int32_t k) const {
        return store_[static_cast<std::size_t>(Guard + k)];
    }
    std::vector<std::int32_t> Entries() const {
        return {store_.begin() + Guard, store_.begin() + Guard + count_};
    }

    bool GuardsIntact() {
        Poison(false);
        const auto intact = [](std::int32_t v) { return v == GuardEntry; };
        const bool ok = std::all_of(store_.begin(), store_.begin() + Guard, intact) &&
                        std::all_of(store_.end() - Guard, store_.end(), intact);
        Poison(true);
        return ok;
    }

private:
    void Poison(bool poison) {
        std::int32_t* const front = store_.data();
        std::int32_t* const back = Data() + count_;
        constexpr std::size_t bytes = Guard * sizeof(std::int32_t);
        if (poison) {
            ASAN_POISON_MEMORY_REGION(front, bytes);
            ASAN_POISON_MEMORY_REGION(back, bytes);
        } else {
            ASAN_UNPOISON_MEMORY_REGION(front, bytes);
            ASAN_UNPOISON_MEMORY_REGION(back, bytes);
        }
    }

    std::int32_t count_;
    std::vector<std::int32_t> store_;
};
