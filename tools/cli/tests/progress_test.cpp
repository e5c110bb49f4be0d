/*
 * Runs the progress line on a clock moved by hand and a string stream, so that timing and exact
 * output are checked without waiting. Feed moves the clock before each Update, so line n is
 * reported n steps after the start.
 */
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace std::chrono_literals;

// A clock that moves only when told to.
struct FakeClock {
    Progress::Clock::time_point now{};
    std::function<Progress::Clock::time_point()> Function() {
        // The function holds a pointer to this clock, which must stay in place and outlive the
        // Progress using it.
        return [this] { return now; };
    }
};

// Feeds lines 1 ... n, 1000 bytes each, with the clock advancing by step per line.
void Feed(Progress& p, FakeClock& clock, std::int64_t n, Progress::Clock::duration step) {
    for (std::int64_t line = 1; line <= n; ++line) {
        clock.now += step;
        p.Update(line, static_cast<std::uint64_t>(line) * 1000);
    }
}

TEST(Progress, SilentForTheFirstSecond) {
    FakeClock clock;
    std::ostringstream err;
    Progress p(err, true, "draw", 10'000'000, clock.Function());
    Feed(p, clock, 9000, 100us); // 0.9 s
    p.Finish(9000, 9'000'000);
    EXPECT_EQ(err.str(), "");
    EXPECT_FALSE(p.Shown());
}

TEST(Progress, LinesAndShareOnceASecondHasPassed) {
    FakeClock clock;
    std::ostringstream err;
    Progress p(err, true, "draw", 10'000'000, clock.Function());
    Feed(p, clock, 3000, 1ms); // 3 s
    ASSERT_TRUE(p.Shown());
    const std::string shown = err.str();
    EXPECT_EQ(shown.find("\rdraw: 1024 lines (10 %)"), 0u) << shown; // the first check past 1 s
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    p.Finish(3000, 3'000'000);
    const std::string all = err.str();
    EXPECT_TRUE(all.ends_with("\rdraw: 3000 lines (30 %)\n")) << all;
}

TEST(Progress, WithoutAKnownSizeOnlyLines) {
    FakeClock clock;
    std::ostringstream err;
    Progress p(err, true, "draw", std::nullopt, clock.Function());
    Feed(p, clock, 2048, 1ms);
    p.Finish(2048, 2'048'000);
    // Checks at 1.024 s and 2.048 s each show a line; Finish repeats the last count to end it.
    EXPECT_EQ(err.str(), "\rdraw: 1024 lines\rdraw: 2048 lines\rdraw: 2048 lines\n");
}

TEST(Progress, DisabledShowsNothing) {
    FakeClock clock;
    std::ostringstream err;
    Progress p(err, false, "draw", 10'000'000, clock.Function());
    Feed(p, clock, 10000, 10ms);
    p.Finish(10000, 10'000'000);
    EXPECT_EQ(err.str(), "");
}

} // namespace
