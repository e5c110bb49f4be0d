// The progress line of a long run on a terminal: nothing for the first second, then the lines
// done (and the share of the input, when its size is known), rewritten in place a few times a
// second on standard error.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

class Progress {
public:
    using Clock = std::chrono::steady_clock;

    // Shows nothing at all unless enabled. label starts the line ("ovantra-render: draw").
    Progress(std::ostream& err, bool enabled, std::string label,
             std::optional<std::uint64_t> totalBytes,
             std::function<Clock::time_point()> now = Clock::now);

    // Cheap enough to call for every line: the clock is read only every so many calls.
    void Update(std::int64_t lines, std::uint64_t bytes) {
        if (enabled_ && --untilCheck_ <= 0) Check(lines, bytes);
    }

    // Ends the line if one was shown, with the final count.
    void Finish(std::int64_t lines, std::uint64_t bytes);

    // A run that ends early still ends the line, so that its message starts on a line of its
    // own.
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    bool Shown() const { return shown_; }

private:
    void Check(std::int64_t lines, std::uint64_t bytes);
    void Show(std::int64_t lines, std::uint64_t bytes);

    std::ostream& err_;
    bool enabled_;
    std::string label_;
    std::optional<std::uint64_t> totalBytes_;
    std::function<Clock::time_point()> now_;
    Clock::time_point start_;
    Clock::time_point nextShow_;
    int untilCheck_;
    bool shown_ = false;
    bool finished_ = false;
    std::size_t shownWidth_ = 0;
};
