/*
 * Keeps a run's count on one terminal line, rewritten in place. The inline Update counts calls
 * down and enters Check, which reads the clock and lets Show write once nextShow_ is reached.
 * Finish writes the last count and the newline; without it the destructor adds the newline, in
 * both cases only if something was shown.
 */
#include "progress.h"

#include <algorithm>
#include <ostream>

namespace {

constexpr int CallsPerCheck = 1024;
constexpr auto QuietStart = std::chrono::seconds(1);
constexpr auto Refresh = std::chrono::milliseconds(250);

} // namespace

// now_ has to be initialised before start_, which calls it; a disabled line never reads the clock.
Progress::Progress(std::ostream& err, bool enabled, std::string label,
                   std::optional<std::uint64_t> totalBytes, std::function<Clock::time_point()> now)
    : err_(err), enabled_(enabled), label_(std::move(label)), totalBytes_(totalBytes),
      now_(std::move(now)), start_(enabled_ ? now_() : Clock::time_point{}),
      nextShow_(start_ + QuietStart), untilCheck_(CallsPerCheck) {}

void Progress::Check(std::int64_t lines, std::uint64_t bytes) {
    untilCheck_ = CallsPerCheck;
    const Clock::time_point now = now_();
    if (now < nextShow_) return;
    nextShow_ = now + Refresh;
    Show(lines, bytes);
}

void Progress::Show(std::int64_t lines, std::uint64_t bytes) {
    std::string text = label_ + ": " + std::to_string(lines) + (lines == 1 ? " line" : " lines");
    if (totalBytes_ && *totalBytes_ > 0) {
        const std::uint64_t percent = std::min<std::uint64_t>(100, bytes * 100 / *totalBytes_);
        text += " (" + std::to_string(percent) + " %)";
    }
    // Overwrite a longer earlier line completely.
    const std::size_t width = text.size();
    text.append(shownWidth_ > width ? shownWidth_ - width : 0, ' ');
    // The width without the padding, so the next line blanks only what is visible.
    shownWidth_ = width;
    err_ << '\r' << text << std::flush;
    shown_ = true;
}

void Progress::Finish(std::int64_t lines, std::uint64_t bytes) {
    if (!shown_ || finished_) return;
    Show(lines, bytes);
    err_ << '\n' << std::flush;
    finished_ = true;
}

Progress::~Progress() {
    if (shown_ && !finished_) err_ << '\n' << std::flush;
}
