// The edge table, its recorder and its span walk against a plain map of rows, for windows of
// every kind: the whole ellipse, windows that take in the centre row, windows wholly above or
// below it. Points come in any order, rows revisited, with gaps between rows.
#include "raster/edge_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <tuple>
#include <vector>

namespace {

struct Point {
    std::int32_t x, y;
};

// Right edge per row, the plain way.
using PlainEdges = std::map<std::int32_t, std::int32_t>;

PlainEdges PlainRecord(const std::vector<Point>& points) {
    PlainEdges right;
    for (const Point& p : points) {
        auto [it, added] = right.try_emplace(p.y, p.x);
        if (!added) it->second = std::max(it->second, p.x);
    }
    return right;
}

struct Span {
    std::int32_t y, left, right;
    friend bool operator==(const Span& a, const Span& b) {
        return std::tie(a.y, a.left, a.right) == std::tie(b.y, b.left, b.right);
    }
};

// The fill's rule, written out over the plain map: down the window, pass over a row whose mirror
// has no edge, end at the first row without one.
std::vector<Span> PlainSpans(const PlainEdges& right, std::int32_t lo, std::int32_t hi) {
    std::vector<Span> spans;
    for (std::int32_t y = hi; y >= lo; --y) {
        const auto mirrored = right.find(-y);
        if (mirrored == right.end()) continue;
        const auto own = right.find(y);
        if (own == right.end()) break;
        const std::int32_t left = -mirrored->second;
        spans.push_back({y, left, std::max(left, own->second)});
    }
    return spans;
}

// Random points in the box |x| <= w, |y| <= h; some rows left out, most rows visited in runs,
// some again later, as the trace's arcs and the rows path do.
std::vector<Point> RandomPoints(std::mt19937_64& rng, std::int32_t w, std::int32_t h) {
    auto pick = [&rng](std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
    };
    std::vector<Point> points;
    const std::int32_t skip = pick(0, 3); // 0: no row left out
    for (std::int32_t y = h; y >= -h; --y) {
        if (skip != 0 && pick(0, 9) < skip) continue;
        for (int n = pick(1, 4); n > 0; --n) points.push_back({pick(-w, w), y});
    }
    for (int n = pick(0, 6); n > 0; --n) points.push_back({pick(-w, w), pick(-h, h)});
    return points;
}

// A table over entries with a guard on either side that must stay untouched.
class GuardedTable {
public:
    static constexpr std::int32_t Guard = 0x5A5A5A5A;
    GuardedTable(std::int32_t lo, std::int32_t hi)
        : count_(EdgeTable::EntryCount(lo, hi)), entries_(count_ + 2 * GuardCount, Guard),
          table_(entries_.data() + GuardCount, lo, hi) {}
    EdgeTable& Table() { return table_; }
    const std::int32_t* Entries() const { return entries_.data() + GuardCount; }
    std::size_t Count() const { return count_; }
    bool GuardsIntact() const {
        for (std::size_t k = 0; k < GuardCount; ++k)
            if (entries_[k] != Guard || entries_[GuardCount + count_ + k] != Guard) return false;
        return true;
    }

private:
    static constexpr std::size_t GuardCount = 16;
    std::size_t count_;
    std::vector<std::int32_t> entries_;
    EdgeTable table_;
};

template <bool Clipped> void Record(EdgeTable& table, const std::vector<Point>& points) {
    EdgeRecorder<Clipped> record = table.Record<Clipped>();
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (k % 7 == 3)
            record.Single(points[k].x, points[k].y);
        else
            record(points[k].x, points[k].y);
    }
}

std::vector<Span> Walk(const EdgeTable& table) {
    std::vector<Span> spans;
    table.ForEachSpan([&spans](std::int32_t y, std::int32_t left, std::int32_t right) {
        spans.push_back({y, left, right});
    });
    return spans;
}

TEST(EdgeTable, RecordsAndWalksAnyWindowAsThePlainWayDoes) {
    std::mt19937_64 rng(41);
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{3, 1}, std::pair{9, 6}, std::pair{40, 25},
                               std::pair{12000, 30}}) {
        for (int n = 0; n < 300; ++n) {
            const std::int32_t a = std::uniform_int_distribution<std::int32_t>(-h, h)(rng);
            const std::int32_t b = std::uniform_int_distribution<std::int32_t>(-h, h)(rng);
            const std::int32_t lo = n == 0 ? -h : std::min(a, b), hi = n == 0 ? h : std::max(a, b);
            SCOPED_TRACE(testing::Message()
                         << "w " << w << " h " << h << " rows " << lo << " ... " << hi);
            const std::vector<Point> points = RandomPoints(rng, w, h);
            const PlainEdges plain = PlainRecord(points);
            GuardedTable guarded(lo, hi);
            EdgeTable& table = guarded.Table();
            // Two entries per row at most: a window costs memory for its own rows alone.
            ASSERT_LE(guarded.Count(), 2 * static_cast<std::size_t>(hi - lo + 1));
            Record<true>(table, points);
            ASSERT_TRUE(guarded.GuardsIntact());
            const std::int32_t inner = lo > 0 ? lo : hi < 0 ? -hi : 0;
            const std::int32_t outer = std::max(std::abs(lo), std::abs(hi));
            for (std::int32_t y = -h; y <= h; ++y) {
                if (std::abs(y) < inner || std::abs(y) > outer) continue;
                const auto it = plain.find(y);
                ASSERT_EQ(table.Right(y), it == plain.end() ? NoRecord : it->second) << "row " << y;
            }
            ASSERT_EQ(Walk(table), PlainSpans(plain, lo, hi));
            if (table.HoldsEveryRow(h)) {
                // Without the test per point, and after a reset, the same.
                table.Reset();
                Record<false>(table, points);
                ASSERT_TRUE(guarded.GuardsIntact());
                ASSERT_EQ(Walk(table), PlainSpans(plain, lo, hi));
            }
        }
    }
}

// The whole ellipse's window is laid out as the raw routine's edge table: entry k, row h - k.
TEST(EdgeTable, TheWholeWindowIsTheRawLayout) {
    std::mt19937_64 rng(5);
    for (const std::int32_t h : {0, 1, 7, 50}) {
        const std::vector<Point> points = RandomPoints(rng, 60, h);
        const PlainEdges plain = PlainRecord(points);
        GuardedTable guarded(-h, h);
        ASSERT_EQ(guarded.Count(), 2 * static_cast<std::size_t>(h) + 1);
        ASSERT_TRUE(guarded.Table().HoldsEveryRow(h));
        Record<false>(guarded.Table(), points);
        for (std::int32_t k = 0; k <= 2 * h; ++k) {
            const auto it = plain.find(h - k);
            EXPECT_EQ(guarded.Entries()[k], it == plain.end() ? NoRecord : it->second);
        }
        EXPECT_TRUE(guarded.GuardsIntact());
    }
}

// Rows beyond the window and its mirror are passed over, whatever x they carry.
TEST(EdgeTable, AClippedRecorderPassesOverRowsItDoesNotHold) {
    GuardedTable guarded(3, 5); // rows 3 ... 5 and -5 ... -3
    EdgeTable& table = guarded.Table();
    EXPECT_FALSE(table.HoldsEveryRow(5));
    EdgeRecorder<true> record = table.Record<true>();
    for (std::int32_t y = -9; y <= 9; ++y) record(100 + y, y);
    EXPECT_TRUE(guarded.GuardsIntact());
    const std::vector<std::int32_t> held(guarded.Entries(), guarded.Entries() + guarded.Count());
    EXPECT_EQ(held, (std::vector<std::int32_t>{105, 104, 103, 97, 96, 95}));
    EXPECT_EQ(Walk(table), (std::vector<Span>{{5, -95, 105}, {4, -96, 104}, {3, -97, 103}}));
}

} // namespace
