// The whole ellipse list of a draw, read and checked before anything is drawn, as the items that
// ovantra::DrawList takes.
#pragma once

#include "cli.h"
#include "options.h"

#include "list/list_ellipse.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

// Reads every line of o.ellipses (standard input for "-"), handing each to onLine in list
// order, with the reading progress on a terminal. onLine may throw ovantra::Error, which
// becomes an InputError "NAME:LINE: reason"; everything the reader throws (InputError for a bad
// line, a failed read or a list that cannot be opened) passes through. Nothing is written.
// onSize, when given, learns the list's size in bytes first, when it is known.
void ReadList(const DrawOptions& o, const RenderStreams& io,
              const std::function<void(const ListEllipse&)>& onLine,
              const std::function<void(std::uint64_t)>& onSize = {});

// The list is read whole before the first band is drawn, not alongside: reading and checking
// takes some 5 % of a one-thread run's processor time (1,000,000 demo-sized lines onto 4096^2
// or 16384^2, under perf), drawing and deflate keep both cores of a small machine busy, and a
// file is then never opened for a list that fails on its last line.
//
// Every line converted by convert (TraceItem<T>, say), which checks it and throws
// ovantra::Error for a line that cannot be drawn: a list that loads draws without a refusal.
// Throws as ReadList does, and std::bad_alloc when the items do not fit in memory.
template <class Item>
std::vector<Item> LoadItems(const DrawOptions& o, const RenderStreams& io,
                            Item (*convert)(const ListEllipse&)) {
    // Room for as many lines as the file could hold (12 bytes is the shortest line that draws),
    // so that the items are never copied as they grow: pages the list does not reach are never
    // touched, so they take address space only. A reservation the system refuses is done
    // without.
    constexpr std::uint64_t ShortestLine = 12, MostReserved = std::uint64_t{1} << 24;
    std::vector<Item> items;
    ReadList(
        o, io, [&](const ListEllipse& line) { items.push_back(convert(line)); },
        [&](std::uint64_t bytes) {
            try {
                items.reserve(static_cast<std::size_t>(
                    std::min(bytes / ShortestLine + 1, MostReserved)));
            } catch (const std::bad_alloc&) {
            }
        });
    return items;
}
