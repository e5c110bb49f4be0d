/*
 * Runs FitRow on rows of a circle of radius 3, with expected values that follow from whole-number
 * distances to the curve.
 */
#include "testing/shapes/row_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RowFit, MeasuresWhatStraysOutsideAndWhatIsMissedInside) {
    const shape_checks::TrueEllipse circle(3, 3, 0);
    struct Case {
        const char* what;
        int y;
        std::vector<shape_checks::Run> runs;
        long double outside, missed;
    };
    // On row 0 the chord is -3 to 3. Leaving out x = 0 misses by the full radius, 3, while leaving
    // out x = 3 costs 0 because that pixel lies on the curve. On row 5 the chord is empty, and (0,
    // 5) is 5 - 3 = 2 outside.
    const Case cases[] = {
        {"the chord exactly", 0, {{-3, 3}}, 0, 0},
        {"one pixel beyond each end", 0, {{-4, 4}}, 1, 0},
        {"the middle left out", 0, {{-3, -1}, {1, 3}}, 0, 3},
        {"one end short", 0, {{-3, 2}}, 0, 0},
        {"nothing drawn", 0, {}, 0, 3},
        {"a row that misses the curve", 5, {{0, 0}}, 2, 0},
        {"a row that misses it, empty", 5, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const shape_checks::RowFit fit = shape_checks::FitRow(circle, c.y, c.runs);
        EXPECT_NEAR(static_cast<double>(fit.outside), static_cast<double>(c.outside), 1e-15);
        EXPECT_NEAR(static_cast<double>(fit.missed), static_cast<double>(c.missed), 1e-15);
    }
}

} // namespace
