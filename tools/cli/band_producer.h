// Draws an image as bands of rows, top band first, and hands each band, in order, to a consumer
// on a thread of its own, so that the consumer (a PNG writer, or any other that takes rows in
// order) works on one band while later ones are drawn. Nothing here knows of file formats.
#pragma once

#include "band_index.h"

#include "image_io/signal_cleanup.h"

#include <ovantra/ovantra.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

// A band drawn: rows.height rows of the image from row firstRow on.
template <class T> struct DrawnBand {
    std::int32_t firstRow;
    ovantra::BasicImageRef<T> rows;
};

// Where the bands are drawn. The producer draws into slot band % Slots(), and only once the
// consumer is done with the band that held it before.
template <class T> class BandStore {
public:
    virtual ~BandStore() = default;
    // 1 or more: the most bands drawn and not yet consumed at once.
    virtual std::size_t Slots() const = 0;
    // Rows firstRow ... firstRow + rows - 1, ready to be drawn on: the starting pixels. May throw
    // (std::bad_alloc); the production then stops with that exception.
    virtual ovantra::BasicImageRef<T> Prepare(std::size_t slot, std::int32_t firstRow,
                                              std::int32_t rows) = 0;
};

struct BandPlanChoice {
    std::uint32_t threads = 0;   // DrawList's threads within a band; 0: one per core
    double maxBandBytes = 0;       // > 0: the pixels of a band at most this (but minimumRows)
    std::int32_t minimumBands = 1; // so that the consumer starts early
    std::int32_t minimumRows = 1;  // >= 1: rows of a band at least
};

// Rows per band: tall enough that each of the threads gets a part of a band as tall as four of
// the items' mean rows (each band an item meets traces it again) and of at least 2 MB, cut to
// maxBandBytes and to height / minimumBands; at least minimumRows.
inline std::int32_t ChooseBandRows(std::int32_t height, double rowBytes, double meanRows,
                                   std::uint32_t threads, const BandPlanChoice& choice) {
    const double t = std::max(1u, threads);
    double rows = std::max(std::ceil(4 * meanRows) * t, std::ceil(2.0 * 1024 * 1024 * t / rowBytes));
    rows = std::min(rows, std::ceil(static_cast<double>(height) / std::max(1, choice.minimumBands)));
    if (choice.maxBandBytes > 0) rows = std::min(rows, std::floor(choice.maxBandBytes / rowBytes));
    rows = std::max(rows, static_cast<double>(std::max(1, choice.minimumRows)));
    return static_cast<std::int32_t>(std::clamp(rows, 1.0, static_cast<double>(height)));
}

// Called on the producer's thread with the bands consumed so far and their total.
using BandProgress = std::function<void(std::size_t done, std::size_t total)>;

// Draws items (checked already: TraceItem) onto an image of width x height in bands of
// bandHeight rows from store, each band by ovantra::DrawList on options.threads threads through a
// view of its rows, and calls consume with every band in order from one other thread. Returns
// once every band is consumed. The first exception, from drawing, from the store or from
// consume, stops both sides and is rethrown here once the consumer's thread has ended; bands
// after it are then not consumed. The consumer's thread starts with the cleanup signals blocked
// (image_io/signal_cleanup.h), so that they reach the main thread.
// Preconditions: rows are RowsOfItems(items, height); height, bandHeight > 0.
template <class T, class Item>
void ProduceBands(std::span<const Item> items, std::span<const ItemRows> rows, std::int32_t height, std::int32_t bandHeight, const ovantra::DrawListOptions& options,
                  BandStore<T>& store, const std::function<void(const DrawnBand<T>&)>& consume,
                  const BandProgress& progress) {
    const BandIndex index(rows, height, bandHeight);
    const std::size_t bands = index.Bands();
    const std::size_t slots = std::max<std::size_t>(1, store.Slots());
    std::vector<DrawnBand<T>> drawn(slots);

    std::mutex mutex;
    std::condition_variable changed;
    std::size_t ready = 0;    // bands drawn
    std::size_t consumed = 0; // bands consumed
    bool stop = false;
    std::exception_ptr failure;

    auto consumer = [&] {
        try {
            for (std::size_t b = 0; b < bands; ++b) {
                DrawnBand<T> band;
                {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [&] { return stop || ready > b; });
                    if (stop) return;
                    band = drawn[b % slots];
                }
                consume(band);
                const std::lock_guard lock(mutex);
                ++consumed;
                changed.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failure) failure = std::current_exception();
            stop = true;
            changed.notify_all();
        }
    };
    std::thread thread;
    {
        // A thread inherits its creator's signal mask.
        const CleanupSignalsBlocked blocked;
        thread = std::thread(consumer);
    }

    auto report = [&](std::size_t done) {
        if (progress) progress(done, bands);
    };
    try {
        std::vector<Item> bandItems;
        for (std::size_t b = 0; b < bands; ++b) {
            std::size_t done = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || ready - consumed < slots; });
                if (stop) break;
                done = consumed;
            }
            report(done);
            const std::int32_t first = index.FirstRow(b);
            const ovantra::BasicImageRef<T> view = store.Prepare(b % slots, first, index.Rows(b));
            bandItems.clear();
            for (const std::size_t i : index.Items(b)) bandItems.push_back(items[i]);
            // The items keep the image's coordinates; the view is told where it lies.
            ovantra::DrawListOptions bandOptions = options;
            bandOptions.firstRow = first;
            ovantra::DrawList(view, bandItems.data(), bandItems.size(), bandOptions);
            const std::lock_guard lock(mutex);
            drawn[b % slots] = {first, view};
            ++ready;
            changed.notify_all();
        }
        for (;;) {
            std::size_t done = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait_for(lock, std::chrono::milliseconds(250),
                                 [&] { return stop || consumed == bands; });
                if (stop || consumed == bands) break;
                done = consumed;
            }
            report(done);
        }
    } catch (...) {
        const std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        stop = true;
        changed.notify_all();
    }
    thread.join();
    if (failure) std::rethrow_exception(failure);
    report(bands);
}
