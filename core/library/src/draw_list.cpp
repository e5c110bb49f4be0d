// DrawList: the list checked whole, then cut into bands of rows that threads draw at once.
//
// Why the pixels are Draw's: drawing is clipped exactly, so an ellipse drawn into a view of some
// rows writes exactly those rows of its whole drawing; within a band the items keep the list's
// order, and no two bands share a pixel. So each pixel sees the same writes in the same order as
// under Draw, one item after another, whatever the threads and the bands.
#include "band_plan.h"
#include "centre_painting.h"
#include "checks.h"
#include "fpu_scope.h"
#include "painting.h"
#include "pixel_types.h"
#include "thread_team.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>
#include <thread>

namespace ovantra {

namespace {

constexpr const char* Function = "DrawList";

// Items a thread takes at a time while placing them in bands: enough that the counter is not
// contended, few enough that threads finish together.
constexpr std::size_t PlaceChunk = 1024;

// When DrawList chooses the bands: about this many per thread, so that a thread that finishes
// early finds another;
constexpr std::int64_t BandsPerThread = 4;
// no more than this many bytes of pixels in a band, so that a band stays in one core's caches
// while its items are drawn (on a 4096 x 4096 8-bit image one thread draws the demo's ellipses
// in some 10% less processor time by bands of 512 rows than on the whole image at once);
constexpr double BandBytes = 2 * 1024 * 1024;
// but at least this many times the rows of an average item's box, since each band that an item
// meets sets it up and traces it again.
constexpr double RowsPerItemRows = 4;

std::uint32_t Threads(const DrawListOptions& options) {
    if (options.threads != 0) return options.threads;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<std::uint32_t>(cores);
}

// rowBytes: the bytes of one row's pixels; meanRows: the mean over the items of the rows of their
// boxes by a alone, within the image.
std::int32_t ChooseBandHeight(std::int32_t height, std::uint32_t threads, double rowBytes,
                              double meanRows) {
    const double rows = height;
    double band = threads <= 1 ? rows : std::ceil(rows / (BandsPerThread * threads));
    band = std::min(band, std::max(1.0, std::floor(BandBytes / rowBytes)));
    band = std::max(band, std::ceil(RowsPerItemRows * meanRows));
    if (threads > 1) band = std::min(band, std::ceil(rows / threads));
    return static_cast<std::int32_t>(std::clamp(band, 1.0, rows));
}

// The rows that an item's box may cover, by its reach alone, within an image of height rows.
double RowsByReach(double reach, std::int32_t height) {
    return std::min(2 * (std::floor(reach) + 1) + 1, static_cast<double>(height));
}

// Where a part of the image (a band's view) lies in the items' picture: its pixel (0, 0) is the
// picture's (column, row).
struct Offset {
    std::int64_t column, row;
};

// An ellipse moved by -offset; nullopt when its centre leaves the int32 range, where the whole
// ellipse lies more than its reach (at most 2^20 + 2) beyond the part's edges (offsets are at
// least 0), so that it has nothing to draw there.
std::optional<Ellipse> Moved(Ellipse e, Offset offset) {
    const std::int64_t cx = std::int64_t{e.cx} - offset.column, cy = std::int64_t{e.cy} - offset.row;
    if (cx < INT32_MIN || cy < INT32_MIN) return std::nullopt;
    e.cx = static_cast<std::int32_t>(cx);
    e.cy = static_cast<std::int32_t>(cy);
    return e;
}

// What DrawList needs to know of an item of either rule: its checks, a bound on its rows, the
// bands it meets, and its drawing onto a part of the picture.
template <class T> struct ItemRule;

template <class T> struct ItemRule<ListItem<T>> {
    static void Check(const BasicImageRef<T>& image, const ListItem<T>& item) {
        detail::CheckEllipseAndPaint(Function, image, item.ellipse, item.paint);
    }
    static double Reach(const ListItem<T>& item) { return std::max(item.ellipse.a, item.ellipse.b); }
    static void Place(detail::BandPlan& plan, std::size_t i, const ListItem<T>& item,
                      Offset origin) {
        if (const std::optional<Ellipse> e = Moved(item.ellipse, origin))
            plan.Place(i, *e);
        else
            plan.Place(i, Box{0, 0, -1, -1});
    }
    static void Paint(const BasicImageRef<T>& part, Offset offset, const ListItem<T>& item) {
        // The trace's pixels move with a whole-pixel centre, and drawing is clipped exactly.
        if (const std::optional<Ellipse> e = Moved(item.ellipse, offset))
            detail::PaintAs(part, *e, item.paint);
    }
};

template <class T> struct ItemRule<CentreListItem<T>> {
    static void Check(const BasicImageRef<T>& image, const CentreListItem<T>& item) {
        detail::CheckCentreItem(Function, image, item.ellipse, item.paint, item.width);
    }
    static double Reach(const CentreListItem<T>& item) {
        return std::max(item.ellipse.a, item.ellipse.b) + item.width / 2;
    }
    static void Place(detail::BandPlan& plan, std::size_t i, const CentreListItem<T>& item,
                      Offset origin) {
        const Box box = detail::CentreReach(item.ellipse, item.width);
        plan.Place(i, Box{box.x0 - origin.column, box.y0 - origin.row, box.x1 - origin.column,
                          box.y1 - origin.row});
    }
    static void Paint(const BasicImageRef<T>& part, Offset offset, const CentreListItem<T>& item) {
        detail::CentrePaintPart(part, offset.column, offset.row, item.ellipse, item.paint,
                                item.width);
    }
};

template <class T, class Item>
void DrawBand(const BasicImageRef<T>& image, Offset origin, const Item* items,
              const detail::BandPlan& plan, std::size_t band) {
    const std::int32_t first = plan.FirstRow(band);
    BasicImageRef<T> rows = image;
    rows.pixels = image.pixels + static_cast<std::ptrdiff_t>(first) * image.stride;
    rows.height = plan.Rows(band);
    const Offset offset{origin.column, origin.row + first};
    for (const std::size_t* i = plan.Begin(band); i != plan.End(band); ++i)
        ItemRule<Item>::Paint(rows, offset, items[*i]);
}

template <class T, class Item>
void DrawItems(BasicImageRef<T> image, const Item* items, std::size_t count,
               const DrawListOptions& options) {
    using Rule = ItemRule<Item>;
    detail::FpuScope fpu;
    detail::CheckImage(Function, image);
    if (options.bandHeight < 0)
        detail::Fail(Function, "options.bandHeight is " + std::to_string(options.bandHeight) +
                                   "; it must be >= 0");
    if (items == nullptr && count > 0)
        detail::Fail(Function, "items is null for count " + std::to_string(count));
    for (const auto& [name, value] : {std::pair{"firstColumn", options.firstColumn},
                                      std::pair{"firstRow", options.firstRow}})
        if (value < 0 || value > INT32_MAX)
            detail::Fail(Function, std::string("options.")
                                       .append(name)
                                       .append(" is ")
                                       .append(std::to_string(value))
                                       .append("; it must be 0 ... 2147483647"));
    const Offset origin{options.firstColumn, options.firstRow};
    double rows = 0;
    for (std::size_t i = 0; i < count; ++i) {
        try {
            Rule::Check(image, items[i]);
        } catch (const Error& refusal) {
            detail::FailItem(Function, i, refusal);
        }
        rows += RowsByReach(Rule::Reach(items[i]), image.height);
    }
    if (image.width == 0 || image.height == 0 || count == 0) return;

    const std::uint32_t threads = Threads(options);
    const std::int32_t bandHeight =
        options.bandHeight != 0
            ? std::min(options.bandHeight, image.height)
            : ChooseBandHeight(image.height, threads,
                               static_cast<double>(image.width) * image.channels * sizeof(T),
                               rows / static_cast<double>(count));
    if (bandHeight == image.height) {
        // One band: the list in order on the whole image, with nothing to sort.
        for (std::size_t i = 0; i < count; ++i) Rule::Paint(image, origin, items[i]);
        return;
    }

    detail::BandPlan plan(image.width, image.height, bandHeight, count);
    const std::size_t chunks = (count + PlaceChunk - 1) / PlaceChunk;
    std::atomic<std::size_t> nextChunk{0};
    detail::ThreadTeam placers(static_cast<std::uint32_t>(std::min<std::size_t>(threads, chunks)));
    placers.Run([&] {
        const detail::FpuScope scope;
        for (std::size_t c; !placers.Stopped() && (c = nextChunk++) < chunks;) {
            const std::size_t end = std::min(count, (c + 1) * PlaceChunk);
            for (std::size_t i = c * PlaceChunk; i < end; ++i)
                Rule::Place(plan, i, items[i], origin);
        }
    });
    plan.Sort();

    std::atomic<std::size_t> nextBand{0};
    detail::ThreadTeam drawers(
        static_cast<std::uint32_t>(std::min<std::size_t>(threads, plan.Bands())));
    drawers.Run([&] {
        const detail::FpuScope scope;
        for (std::size_t b; !drawers.Stopped() && (b = nextBand++) < plan.Bands();)
            DrawBand(image, origin, items, plan, b);
    });
}

} // namespace

template <class T>
void DrawList(BasicImageRef<T> image, const ListItem<T>* items, std::size_t count,
              const DrawListOptions& options) {
    DrawItems(image, items, count, options);
}

template <class T>
void DrawList(BasicImageRef<T> image, const CentreListItem<T>* items, std::size_t count,
              const DrawListOptions& options) {
    DrawItems(image, items, count, options);
}

#define OVANTRA_INSTANTIATE(T)                                                                     \
    template void DrawList<T>(BasicImageRef<T>, const ListItem<T>*, std::size_t,                   \
                              const DrawListOptions&);                                             \
    template void DrawList<T>(BasicImageRef<T>, const CentreListItem<T>*, std::size_t,             \
                              const DrawListOptions&);
OVANTRA_FOR_EACH_PIXEL_TYPE(OVANTRA_INSTANTIATE)
#undef OVANTRA_INSTANTIATE

} // namespace ovantra
