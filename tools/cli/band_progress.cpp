/*
 * Keeps one line of text up to date on a stream by returning to its start and writing over it.
 * Update drops calls that come before the next due time and passes the rest to Show, which builds
 * the text and remembers its width. Finish or the destructor then ends a line that was shown.
 */
#include "band_progress.h"

#include <ostream>

namespace {

constexpr auto QuietStart = std::chrono::seconds(1);
constexpr auto Refresh = std::chrono::milliseconds(250);

std::string TwoDigits(long long v) {
    std::string text(v < 10 ? "0" : "");
    return text.append(std::to_string(v));
}

} // namespace

std::string ClockText(std::chrono::seconds time) {
    const long long s = time.count() < 0 ? 0 : time.count();
    std::string text;
    // 3725 seconds give 1, 62 % 60 = 2 and 5: "1:02:05".
    if (s >= 3600) text.append(std::to_string(s / 3600)).append(":").append(TwoDigits(s / 60 % 60));
    else text.append(std::to_string(s / 60));
    text.append(":").append(TwoDigits(s % 60));
    return text;
}

// start_ reads the member now_, which must stay declared before it because the parameter has been
// moved from.
BandProgressLine::BandProgressLine(std::ostream& err, bool enabled, std::string label,
                                   std::function<Clock::time_point()> now)
    : err_(err), enabled_(enabled), label_(std::move(label)), now_(std::move(now)),
      start_(enabled_ ? now_() : Clock::time_point{}), nextShow_(start_ + QuietStart) {}

void BandProgressLine::Update(std::size_t done, std::size_t total) {
    if (!enabled_ || finished_) return;
    const Clock::time_point now = now_();
    if (now < nextShow_) return;
    // Counted from now, so a late call is not followed by a burst of catching up.
    nextShow_ = now + Refresh;
    Show(done, total, now);
}

void BandProgressLine::Show(std::size_t done, std::size_t total, Clock::time_point now) {
    std::string text = label_;
    text.append(": ").append(std::to_string(done)).append(" of ").append(std::to_string(total));
    text.append(total == 1 ? " band" : " bands");
    if (done > 0 && done < total) {
        // The bands so far set the pace: the list's items are spread alike over most images.
        const auto elapsed = std::chrono::duration<double>(now - start_).count();
        // 3 of 12 bands in 6 seconds leave 6 * 9 / 3 = 18 seconds.
        const double left = elapsed * static_cast<double>(total - done) / static_cast<double>(done);
        text.append(", about ")
            .append(ClockText(std::chrono::seconds(static_cast<long long>(left + 0.5))))
            .append(" left");
    }
    const std::size_t width = text.size();
    // Spaces cover the tail of a longer previous text; the width kept excludes them.
    text.append(shownWidth_ > width ? shownWidth_ - width : 0, ' ');
    shownWidth_ = width;
    err_ << '\r' << text << std::flush;
    shown_ = true;
}

// Skips the time check, so the final count appears even right after an update.
void BandProgressLine::Finish(std::size_t total) {
    if (!shown_ || finished_) return;
    Show(total, total, now_());
    err_ << '\n' << std::flush;
    finished_ = true;
}

BandProgressLine::~BandProgressLine() {
    if (shown_ && !finished_) err_ << '\n' << std::flush;
}
