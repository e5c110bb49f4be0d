// The progress line of the drawing on a terminal: bands written of all, and an estimate of the
// time left from the pace so far. Like Progress: nothing for the first second, then rewritten in
// place a few times a second on standard error.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

class BandProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    // Shows nothing at all unless enabled. label starts the line ("ovantra-render: draw").
    // The clock starts now.
    BandProgressLine(std::ostream& err, bool enabled, std::string label,
                     std::function<Clock::time_point()> now = Clock::now);

    // done of total bands written. Cheap: shows at most every quarter second.
    void Update(std::size_t done, std::size_t total);

    // Ends the line if one was shown, with the final count; the destructor does too.
    void Finish(std::size_t total);
    ~BandProgressLine();
    BandProgressLine(const BandProgressLine&) = delete;
    BandProgressLine& operator=(const BandProgressLine&) = delete;

private:
    void Show(std::size_t done, std::size_t total, Clock::time_point now);

    std::ostream& err_;
    bool enabled_;
    std::string label_;
    std::function<Clock::time_point()> now_;
    Clock::time_point start_;
    Clock::time_point nextShow_;
    bool shown_ = false;
    bool finished_ = false;
    std::size_t shownWidth_ = 0;
};

// "1:05" for 65 seconds, "2:03:04" past the hour.
std::string ClockText(std::chrono::seconds time);
