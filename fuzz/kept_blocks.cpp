// Large operator new blocks for list_reader_fuzzer, served from memory kept between inputs.
//
// Every EllipseListReader holds a line buffer of some 256 KB, and the target makes two readers an
// input. AddressSanitizer maps each allocation that large afresh and unmaps it when it leaves the
// quarantine, so every reader pays for 64 new pages; on a virtual machine with slow page faults
// that alone held the target to a few hundred inputs a second. The target is linked with
// --wrap for operator new and delete (fuzz/CMakeLists.txt): blocks of at least MinBytes come
// from a few kept slots instead. AddressSanitizer still sees every stray access: a slot is
// poisoned but for the block it holds, which sits at the slot's end (aligned to 16, as operator
// new's blocks are) behind at least a page of poison, and the whole slot is poisoned again when
// the block is freed. What it loses is only the quarantine's delay before a freed slot is used
// again.
#include <sanitizer/asan_interface.h>

#include <sys/mman.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

extern "C" {
void* __real__Znwm(std::size_t size);
void __real__ZdlPv(void* p) noexcept;
void __real__ZdlPvm(void* p, std::size_t size) noexcept;
}

namespace {

constexpr std::size_t MinBytes = std::size_t{128} << 10; // from here AddressSanitizer maps anew
constexpr std::size_t SlotBytes = std::size_t{1} << 20;
constexpr std::size_t Lead = 4096; // poison before any block, at the least
constexpr std::size_t SlotCount = 4;

struct Slot {
    std::uint8_t* memory = nullptr;
    bool used = false;
};
std::array<Slot, SlotCount> slots;

bool Owns(const Slot& s, const void* p) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    return s.memory != nullptr && b >= s.memory && b < s.memory + SlotBytes;
}

void* TakeSlot(std::size_t size) {
    if (size < MinBytes || size > SlotBytes - Lead) return nullptr;
    for (Slot& s : slots) {
        if (s.used) continue;
        if (s.memory == nullptr) {
            void* m = mmap(nullptr, SlotBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                           -1, 0);
            if (m == MAP_FAILED) return nullptr;
            s.memory = static_cast<std::uint8_t*>(m);
            ASAN_POISON_MEMORY_REGION(s.memory, SlotBytes);
        }
        s.used = true;
        // As close to the slot's end as alignment allows, so that a read past the block meets
        // poison at once.
        std::uint8_t* const block = s.memory + ((SlotBytes - size) & ~std::size_t{15});
        ASAN_UNPOISON_MEMORY_REGION(block, size);
        return block;
    }
    return nullptr;
}

bool GiveBack(void* p) {
    for (Slot& s : slots) {
        if (!Owns(s, p)) continue;
        if (!s.used) std::abort(); // freed twice
        ASAN_POISON_MEMORY_REGION(s.memory, SlotBytes);
        s.used = false;
        return true;
    }
    return false;
}

} // namespace

extern "C" {

void* __wrap__Znwm(std::size_t size) {
    if (void* block = TakeSlot(size)) return block;
    return __real__Znwm(size);
}

void __wrap__ZdlPv(void* p) noexcept {
    if (!GiveBack(p)) __real__ZdlPv(p);
}

void __wrap__ZdlPvm(void* p, std::size_t size) noexcept {
    if (!GiveBack(p)) __real__ZdlPvm(p, size);
}
}
