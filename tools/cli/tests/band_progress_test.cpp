#include "cli/band_progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace std::chrono_literals;

struct FakeClock {
    BandProgressLine::Clock::time_point now{};
    std::function<BandProgressLine::Clock::time_point()> Function() {
        return [this] { return now; };
    }
};

TEST(BandProgressLine, BandsAndTimeLeftAfterTheFirstSecond) {
    FakeClock clock;
    std::ostringstream err;
    BandProgressLine line(err, true, "draw", clock.Function());
    clock.now += 900ms;
    line.Update(3, 40);
    EXPECT_EQ(err.str(), "");
    // 10 of 40 bands in 2 s: 30 more at the same pace take 6 s.
    clock.now += 1100ms;
    line.Update(10, 40);
    EXPECT_EQ(err.str(), "\rdraw: 10 of 40 bands, about 0:06 left");
    // Within a quarter second of the last: not shown again.
    clock.now += 100ms;
    line.Update(11, 40);
    EXPECT_EQ(err.str(), "\rdraw: 10 of 40 bands, about 0:06 left");
    // The shorter line wipes out the longer one.
    clock.now += 1900ms; // 4 s in all
    line.Finish(40);
    EXPECT_EQ(err.str(), "\rdraw: 10 of 40 bands, about 0:06 left"
                         "\rdraw: 40 of 40 bands                 \n");
}

TEST(BandProgressLine, QuietRunsAndDisabledLinesShowNothing) {
    for (const bool enabled : {true, false}) {
        FakeClock clock;
        std::ostringstream err;
        {
            BandProgressLine line(err, enabled, "draw", clock.Function());
            clock.now += enabled ? 500ms : 10s;
            line.Update(1, 2);
            line.Finish(2);
        }
        EXPECT_EQ(err.str(), "");
    }
}

TEST(BandProgressLine, ClockText) {
    EXPECT_EQ(ClockText(0s), "0:00");
    EXPECT_EQ(ClockText(65s), "1:05");
    EXPECT_EQ(ClockText(3599s), "59:59");
    EXPECT_EQ(ClockText(7384s), "2:03:04");
}

} // namespace
