// Records what the trace hands to its plot routine, arc by arc.
#pragma once

#include "raster/ellipse_setup.h"
#include "raster/ellipse_trace.h"

#include <array>
#include <vector>

struct TraceRecord {
    EllipseGeometry geometry{};
    std::vector<EllipsePoint> plots;
    std::array<int, 4> steps{};            // loop steps per arc, without the closing plots
    std::array<std::size_t, 5> arcStart{}; // plots[arcStart[k] .. arcStart[k + 1]) are arc k's
    bool complete = false;
};

// Shadow: the trace as it runs. Exact: every step decided by the extended-precision values.
enum class Decisions { Shadow, Exact };

inline TraceRecord RecordTrace(double a, double b, double angle,
                               Decisions decisions = Decisions::Shadow) {
    TraceRecord r;
    r.geometry = ComputeEllipseGeometry(a, b, angle);
    const EllipseGeometry& g = r.geometry;
    auto plot = [&r](std::int32_t x, std::int32_t y) { r.plots.push_back({x, y}); };
    ellipse_trace::Box box = ellipse_trace::MakeBox(g);
    if (decisions == Decisions::Exact) box.shadow.tie = ellipse_trace::AlwaysTie;
    std::int32_t x = 0, y = 0;
    auto arc = [&](auto k, int index) {
        const std::size_t before = r.plots.size();
        const EllipsePoint e = g.p[index + 1];
        const bool ok =
            ellipse_trace::TraceArc<decltype(k)::value>(g, box, g.p[index], e, x, y, plot);
        const int closing = (x == e.x && y == e.y) ? 0 : (index == 3 ? 2 : 1);
        r.steps[index] = static_cast<int>(r.plots.size() - before) - (ok ? closing : 0);
        r.arcStart[index] = before;
        r.arcStart[index + 1] = r.plots.size();
        return ok;
    };
    r.complete =
        arc(std::integral_constant<int, 0>{}, 0) && arc(std::integral_constant<int, 1>{}, 1) &&
        arc(std::integral_constant<int, 2>{}, 2) && arc(std::integral_constant<int, 3>{}, 3);
    return r;
}
