// Objects live in a table keyed by handle value. Handle values count up and are never reused,
// so a deleted handle stays invalid instead of naming a later object.
#include "framework/core/gdi.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace {

struct PaletteObject {
    std::vector<PALETTEENTRY> entries;
};

struct FontObject {
    LOGFONTA description;
};

using GdiObject = std::variant<PaletteObject, FontObject>;

// The mutex guards all the other members. The two counts together equal the number of entries in
// objects, which Insert and DeleteObject maintain.
struct ObjectTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, GdiObject> objects;
    // Start well away from null and from small integers that a caller might pass by mistake.
    std::uintptr_t next = 0x10000;
    int palettes = 0;
    int fonts = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

HGDIOBJ Insert(GdiObject object) {
    ObjectTable& t = Table();
    std::lock_guard lock(t.mutex);
    const std::uintptr_t key = t.next;
    // Handles run 0x10000, 0x10004, 0x10008 and so on.
    t.next += 4;
    if (std::holds_alternative<PaletteObject>(object))
        ++t.palettes;
    else
        ++t.fonts;
    t.objects.emplace(key, std::move(object));
    return reinterpret_cast<HGDIOBJ>(key);
}

// Runs f on the object of that handle under the table's lock; returns fallback when the handle
// names no live object.
template <class T, class F, class R> R WithObject(HGDIOBJ handle, R fallback, F f) {
    // The mutex is not recursive, so f must not call anything that locks the table again.
    ObjectTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end()) return fallback;
    // A live handle of the other kind also gives the fallback, so a font handle is never read as a
    // palette.
    T* object = std::get_if<T>(&it->second);
    if (object == nullptr) return fallback;
    return f(*object);
}

} // namespace

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    // A null pointer, a wrong version or an entry count outside 1 to MaxPaletteEntries yields a
    // null handle and stores nothing.
    if (lp == nullptr || lp->palVersion != PaletteVersion || lp->palNumEntries == 0 ||
        lp->palNumEntries > MaxPaletteEntries)
        return nullptr;
    const PALETTEENTRY* first = lp->palPalEntry;
    // The entries are copied, so the caller may free lp afterwards; it must hold palNumEntries
    // entries.
    PaletteObject palette{std::vector<PALETTEENTRY>(first, first + lp->palNumEntries)};
    return reinterpret_cast<HPALETTE>(Insert(std::move(palette)));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    if (entries == nullptr) return 0;
    return WithObject<PaletteObject>(ToGdiObject(palette), UINT{0}, [&](const PaletteObject& p) {
        const std::size_t size = p.entries.size();
        // Keeps size - start below from wrapping round. With 16 entries, start 10 and count 256,
        // six entries are copied and 6 is returned.
        if (start >= size) return UINT{0};
        const UINT n = static_cast<UINT>(std::min<std::size_t>(count, size - start));
        std::copy_n(p.entries.begin() + start, n, entries);
        return n;
    });
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (lf == nullptr) return nullptr;
    FontObject font{*lf};
    // Forces a terminator, cutting a face name that fills the whole array.
    font.description.lfFaceName[LF_FACESIZE - 1] = '\0';
    return reinterpret_cast<HFONT>(Insert(std::move(font)));
}

int GetObjectA(HGDIOBJ object, int size, void* buffer) {
    // Looks up the entry itself instead of using WithObject, because both kinds of object are
    // accepted here.
    ObjectTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(object));
    if (it == t.objects.end()) return 0;
    if (const auto* font = std::get_if<FontObject>(&it->second)) {
        constexpr int need = sizeof(LOGFONTA);
        // A null buffer asks only for the size needed. A buffer that is too small gets nothing
        // written and gives 0.
        if (buffer == nullptr) return need;
        if (size < need) return 0;
        std::memcpy(buffer, &font->description, need);
        return need;
    }
    // The variant has just two alternatives, so what is not a font must be a palette and get
    // cannot throw. Only the number of entries is reported; GetPaletteEntries reads the entries
    // themselves.
    const auto& palette = std::get<PaletteObject>(it->second);
    constexpr int need = sizeof(WORD);
    if (buffer == nullptr) return need;
    if (size < need) return 0;
    const WORD count = static_cast<WORD>(palette.entries.size());
    std::memcpy(buffer, &count, need);
    return need;
}

bool DeleteObject(HGDIOBJ object) {
    ObjectTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(object));
    // Deleting a handle twice, or deleting null, ends here with the counts untouched.
    if (it == t.objects.end()) return false;
    // The kind is read from the entry, so the count must be adjusted before the erase.
    if (std::holds_alternative<PaletteObject>(it->second))
        --t.palettes;
    else
        --t.fonts;
    t.objects.erase(it);
    return true;
}

bool IsPalette(HGDIOBJ object) {
    // Reaching the lambda already proves that the handle is live and names a palette; otherwise
    // the fallback false comes back.
    return WithObject<PaletteObject>(object, false, [](const PaletteObject&) { return true; });
}

bool IsFont(HGDIOBJ object) {
    return WithObject<FontObject>(object, false, [](const FontObject&) { return true; });
}

int LivePaletteCount() {
    // The lock keeps the count from being read while Insert or DeleteObject changes it on another
    // thread.
    std::lock_guard lock(Table().mutex);
    return Table().palettes;
}

int LiveFontCount() {
    std::lock_guard lock(Table().mutex);
    return Table().fonts;
}
