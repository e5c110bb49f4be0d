// The kept trace against the plain trace and the edge recorder: the same points in the same
// order, and the same edges, whether recorded point by point or arc by arc.
#include "demo_range.h"
#include "raster/edge_table.h"
#include "raster/ellipse_setup.h"
#include "raster/ellipse_trace.h"
#include "raster/kept_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace {

struct Case {
    double a, b, angle;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << "a=" << c.a << " b=" << c.b << " angle=" << c.angle;
}

// Compares the kept trace of c with the plain one; false (no failure) when c is not for the
// kept trace: too many points to keep, or a trace that loses the curve.
testing::AssertionResult KeptMatchesPlain(const Case& c, bool& compared) {
    compared = false;
    const EllipseGeometry g = ComputeEllipseGeometry(c.a, c.b, c.angle);
    std::vector<EllipsePoint> plain;
    auto plot = [&plain](std::int32_t x, std::int32_t y) { plain.push_back({x, y}); };
    const bool complete = ellipse_trace::TraceEllipse(g, plot);

    std::vector<EllipsePoint> buffer(kept_trace::MostPlots(g));
    const kept_trace::KeptTrace kept(g, buffer.data());
    if (kept.Complete() != complete ||
        !std::equal(kept.begin(), kept.end(), plain.begin(), plain.end()))
        return testing::AssertionFailure() << c << ": the kept points are not the trace's";
    if (!complete) return testing::AssertionSuccess();

    const std::size_t entries = 2 * static_cast<std::size_t>(g.h) + 1;
    std::vector<std::int32_t> byPoint(entries), byArc(entries);
    EdgeTable pointTable(byPoint.data(), -g.h, g.h), arcTable(byArc.data(), -g.h, g.h);
    EdgeRecorder<false> record = pointTable.Record<false>();
    for (const EllipsePoint& p : plain) record(p.x, p.y);
    kept.RecordEdges(arcTable);
    compared = true;
    if (byPoint != byArc) {
        for (std::size_t k = 0; k < entries; ++k)
            if (byPoint[k] != byArc[k])
                return testing::AssertionFailure()
                       << c << ": row " << g.h - static_cast<std::int32_t>(k) << " has edge "
                       << byArc[k] << ", the recorder's is " << byPoint[k];
    }
    return testing::AssertionSuccess();
}

// Every case of the list, counting those compared.
int CompareAll(const std::vector<Case>& cases) {
    int compared = 0;
    for (const Case& c : cases) {
        bool done = false;
        EXPECT_TRUE(KeptMatchesPlain(c, done));
        compared += done;
    }
    return compared;
}

double Degrees(double d) {
    return d * std::numbers::pi / 180;
}

// Short traces, long ones (up to the largest kept), and the angles where arcs shrink to nothing.
TEST(KeptTrace, PointsAndEdgesOfShortAndLongTracesAtEveryKindOfAngle) {
    std::vector<Case> cases;
    for (double a : {0.5, 1.0, 1.5, 2.0, 3.7, 5.0, 12.0, 40.0, 100.0, 180.0, 250.0})
        for (double ratio : {1.0, 0.8, 0.5, 0.2, 0.1})
            for (double d : {0.0, 0.25, 1.0, 30.0, 44.9, 45.0, 60.0, 89.5, 90.0, 135.0, 170.0})
                cases.push_back({a, std::max(a * ratio, 0.5), Degrees(d)});
    EXPECT_GT(CompareAll(cases), 500);
}

TEST(KeptTrace, PointsAndEdgesOfTheDemoRange) {
    std::vector<Case> cases;
    for (std::uint32_t n = 0; n < 3000; ++n) {
        const DemoEllipse e = DemoSample(n);
        cases.push_back({e.a, e.b, e.angle});
    }
    EXPECT_EQ(CompareAll(cases), 3000);
}

// Thin ellipses, whose traces complete or lose the curve, among ordinary ones.
TEST(KeptTrace, PointsAndEdgesOfASeededSweep) {
    std::mt19937_64 rng(15);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Case> cases;
    for (int i = 0; i < 4000; ++i) {
        const double a = 0.5 * std::pow(500.0, unit(rng));
        const double b = i % 2 == 0 ? std::max(0.5, a * unit(rng))
                                    : std::max(0.5, std::sqrt(a) * 0.6 * unit(rng));
        cases.push_back({a, std::min(a, b), (unit(rng) - 0.5) * 8});
    }
    EXPECT_GT(CompareAll(cases), 3000);
}

} // namespace
