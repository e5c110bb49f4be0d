#include "list_loading.h"

#include "commands.h"
#include "progress.h"

#include "input/input_error.h"
#include "input/input_text.h"
#include "image_io/signal_cleanup.h"
#include "list/ellipse_list_reader.h"

#include <ovantra/ovantra.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <istream>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// The list's stream, its name in messages, and its size when known (for the percentage).
struct ListSource {
    std::ifstream file;
    std::istream* in = nullptr;
    std::string name;
    std::optional<std::uint64_t> size;
};

void OpenList(const DrawOptions& o, const RenderStreams& io, ListSource& list) {
    if (o.ellipses == StandardInputName) {
        list.name = StandardInputLabel;
        list.size = io.inSize;
        list.in = &io.in;
        return;
    }
    list.name = o.ellipses;
    const std::string label = InputLabel(o.ellipses);
    std::error_code error;
    const auto status = std::filesystem::status(o.ellipses, error);
    if (std::filesystem::is_directory(status))
        throw InputError(label + ": is a directory, not an ellipse list");
    list.file.open(o.ellipses, std::ios::binary);
    if (!list.file) throw InputError(label + ": cannot open: " + std::strerror(errno));
    if (std::filesystem::is_regular_file(status)) {
        const auto size = std::filesystem::file_size(o.ellipses, error);
        if (!error) list.size = size;
    }
    list.in = &list.file;
}

} // namespace

namespace {

// Lines a batch: enough that handing a batch over costs nothing beside parsing it; few enough
// that the converting thread starts at once.
constexpr std::size_t LinesPerBatch = 4096;
// Batches parsed and not yet taken: the reader runs this far ahead, and no further, so that
// memory follows the items, not the parsed lines.
constexpr std::size_t BatchesAhead = 4;

} // namespace

struct ListFeed::State {
    ListSource list;
    std::optional<EllipseListReader> reader;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<Line>> ready;
    std::exception_ptr error;
    bool ended = false;
    bool stop = false;
    std::thread thread;

    void Read(const DrawOptions& o, const RenderStreams& io) {
        std::vector<Line> batch;
        try {
            reader.emplace(*list.in, list.name, o.degrees, MaxPixelValue(o.depth), o.rule);
            Progress progress(io.err, io.errIsTerminal && !o.quiet,
                              std::string(ProgramName) + ": draw", list.size);
            std::int64_t lines = 0;
            ListEllipse line;
            for (bool more = true; more;) {
                more = reader->Next(line);
                if (more) {
                    batch.push_back({line, reader->Line()});
                    progress.Update(++lines, reader->BytesRead());
                }
                if (batch.size() == LinesPerBatch || (!more && !batch.empty())) {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [&] { return stop || ready.size() < BatchesAhead; });
                    if (stop) return;
                    ready.push_back(std::move(batch));
                    batch = {};
                    changed.notify_all();
                }
            }
            progress.Finish(lines, reader->BytesRead());
        } catch (...) {
            // The lines before the bad one are handed out first: one of them may be refused by
            // its checks, and the first bad line of the file is the one to report.
            const std::lock_guard lock(mutex);
            if (!batch.empty()) ready.push_back(std::move(batch));
            error = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        ended = true;
        changed.notify_all();
    }
};

ListFeed::ListFeed(const DrawOptions& o, const RenderStreams& io) : state_(new State) {
    OpenList(o, io, state_->list);
    // The reader's thread leaves the signals that remove a temporary file to the others.
    const CleanupSignalsBlocked blocked;
    state_->thread = std::thread([this, &o, &io] { state_->Read(o, io); });
}

ListFeed::~ListFeed() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->changed.notify_all();
    state_->thread.join();
}

std::optional<std::uint64_t> ListFeed::Size() const {
    return state_->list.size;
}

bool ListFeed::Next(std::vector<Line>& batch) {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return !state_->ready.empty() || state_->ended; });
    if (state_->ready.empty()) {
        if (state_->error) std::rethrow_exception(state_->error);
        return false;
    }
    batch = std::move(state_->ready.front());
    state_->ready.pop_front();
    state_->changed.notify_all();
    return true;
}

std::string ListFeed::Where(std::int64_t line) const {
    // The reader exists once a line has been handed out, and Where reads only its name.
    return state_->reader->Where(line);
}
