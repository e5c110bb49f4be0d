// The whole ellipse list of a draw, read and checked before anything is drawn, as the items that
// ovantra::DrawList takes.
#pragma once

#include "cli.h"
#include "options.h"

#include "input/input_error.h"
#include "list/list_ellipse.h"

#include <ovantra/ovantra.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

// The list read on a thread of its own, a batch of lines ahead of its caller, who converts and
// checks the lines meanwhile: parsing runs ahead of that work instead of before it. The list is
// still read whole before anything is drawn, so that a file is never opened for a list that
// fails on its last line.
class ListFeed {
public:
    struct Line {
        ListEllipse ellipse;
        std::int64_t number; // its line in the file, for Where
    };

    // Opens the list (o.ellipses, "-" for io.in) and starts reading it, with the progress line on
    // a terminal. Throws InputError when the list cannot be opened.
    ListFeed(const DrawOptions& o, const RenderStreams& io);
    // Stops the reading, if it has not ended, and waits for its thread.
    ~ListFeed();
    ListFeed(const ListFeed&) = delete;
    ListFeed& operator=(const ListFeed&) = delete;

    // The list's size in bytes, when it is known.
    std::optional<std::uint64_t> Size() const;

    // The next lines, in the list's order, into batch (replacing what it held); false once every
    // line has been handed out. Throws what the reader threw (InputError "NAME:LINE: reason" for a
    // malformed line, a failed read), once every line before that line has been handed out.
    bool Next(std::vector<Line>& batch);

    // "NAME:LINE" for a line that Next handed out, for messages.
    std::string Where(std::int64_t line) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Every line converted by convert (TraceItem<T>, say), which checks it and throws
// ovantra::Error for a line that cannot be drawn (made an InputError "NAME:LINE: reason"): a
// list that loads draws without a refusal. Throws as ListFeed does, and std::bad_alloc when the
// items do not fit in memory. Nothing is written.
template <class Item>
std::vector<Item> LoadItems(const DrawOptions& o, const RenderStreams& io,
                            Item (*convert)(const ListEllipse&)) {
    ListFeed feed(o, io);
    // Room for as many lines as the file could hold (12 bytes is the shortest line that draws),
    // so that the items are never copied as they grow: pages the list does not reach are never
    // touched, so they take address space only. A reservation the system refuses is done
    // without.
    constexpr std::uint64_t ShortestLine = 12, MostReserved = std::uint64_t{1} << 24;
    std::vector<Item> items;
    if (const std::optional<std::uint64_t> bytes = feed.Size()) {
        try {
            items.reserve(
                static_cast<std::size_t>(std::min(*bytes / ShortestLine + 1, MostReserved)));
        } catch (const std::bad_alloc&) {
        }
    }
    std::vector<ListFeed::Line> batch;
    while (feed.Next(batch)) {
        for (const ListFeed::Line& line : batch) {
            try {
                items.push_back(convert(line.ellipse));
            } catch (const ovantra::Error& e) {
                std::string message = feed.Where(line.number);
                message.append(": ").append(e.what());
                throw InputError(message);
            }
        }
    }
    return items;
}
