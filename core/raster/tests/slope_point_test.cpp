// Ellipses whose slope point P1 or P3 lies exactly on the x axis: the set-up's A and B come out
// equal (or opposite), so q = x / y of that point has a zero denominator. They are ordinary
// ellipses and draw as their neighbours do: with the next angle whose A and B differ, the
// drawing is the same.
#include "raster/ellipse_setup.h"
#include "raster/raster.h"
#include "raster/row_bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct OnAxisCase {
    double a, b, angle;
    bool p3; // A + B = 0 (P3); otherwise A - B = 0 (P1)
};

std::vector<std::uint8_t> Outline(double a, double b, double angle, EllipseMode mode) {
    RowBitmap bitmap(2 * static_cast<std::int32_t>(a) + 8, 2 * static_cast<std::int32_t>(a) + 8);
    std::vector<std::int32_t> edges(static_cast<std::size_t>(bitmap.Height()), NoEdge);
    EXPECT_EQ(DrawEllipse(bitmap.Rows(), a, b, angle, bitmap.Width() / 2, bitmap.Height() / 2, 9,
                          mode, edges.data()),
              EllipseDrawn);
    return bitmap.Pixels();
}

TEST(SlopePointOnAxis, DrawsAsTheNeighbouringAngle) {
    const OnAxisCase cases[] = {
        {107.26943413487587, 40.177039178827563, 2.9260743939320881, false},
        {107.26943413487587, 40.177039178827563, 0.21551825965770505, true},
        {42.162993203759825, 2.722161510938796, 0.0042035239776409298, true},
        {137.36447115336145, 2.5288375186820868, 0.00033914668618983414, true},
    };
    for (const OnAxisCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b << " angle=" << c.angle);
        const EllipseGeometry g = ComputeEllipseGeometry(c.a, c.b, c.angle);
        ASSERT_EQ(g.A, c.p3 ? -g.B : g.B);
        EXPECT_EQ(g.p[c.p3 ? 3 : 1].y, 0);
        double next = c.angle;
        for (;;) {
            next = std::nextafter(next, 4.0);
            const EllipseGeometry n = ComputeEllipseGeometry(c.a, c.b, next);
            if (n.A != (c.p3 ? -n.B : n.B)) break;
        }
        for (EllipseMode mode : {emSet, emFill})
            EXPECT_EQ(Outline(c.a, c.b, c.angle, mode), Outline(c.a, c.b, next, mode));
    }
}

} // namespace
