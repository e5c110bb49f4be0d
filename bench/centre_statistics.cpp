// How faithfully each rule draws a small ellipse: the pixel count over pi a b (area) and the
// distance from the pixels' centroid to the ellipse's real centre (position), averaged over
// random ellipses with a = 5, b in [1, 5], any angle and a centre anywhere within a pixel. The
// trace takes an integer centre, so it draws the centre rounded: its centroid error is mostly
// that rounding, which the centre rule avoids. Prints both rules' means; no timing.
//
//   ovantra_centre_statistics [count]     (default 20000)
#include <ovantra/ovantra.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

struct Moments {
    double count = 0, sx = 0, sy = 0;
    void Add(const std::vector<ovantra::Span>& spans) {
        for (const ovantra::Span& s : spans)
            for (std::int64_t x = s.x0; x <= s.x1; ++x) count += 1, sx += static_cast<double>(x), sy += s.y;
    }
};

} // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> unit(0, 1);
    const double a = 5;
    double areaCentre = 0, areaTrace = 0, errorCentre = 0, errorTrace = 0;
    for (int i = 0; i < n; ++i) {
        const double b = 1 + 4 * unit(random), angle = 2 * M_PI * unit(random);
        // A float centre, as a caller holding float coordinates would pass it.
        const float cx = static_cast<float>(200 + unit(random)), cy = static_cast<float>(200 + unit(random));
        Moments centre, trace;
        centre.Add(ovantra::FillSpans(ovantra::SubpixelEllipse{cx, cy, a, b, angle}));
        trace.Add(ovantra::FillSpans(ovantra::Ellipse{static_cast<std::int32_t>(std::lround(cx)),
                                                      static_cast<std::int32_t>(std::lround(cy)), a,
                                                      b, angle}));
        const double area = M_PI * a * b;
        areaCentre += centre.count / area;
        areaTrace += trace.count / area;
        errorCentre += std::hypot(centre.sx / centre.count - cx, centre.sy / centre.count - cy);
        errorTrace += std::hypot(trace.sx / trace.count - cx, trace.sy / trace.count - cy);
    }
    std::printf("%d ellipses, a = 5, b in [1, 5], float centres\n", n);
    std::printf("centre rule: area / (pi a b) = %.4f, centroid error = %.4f px\n", areaCentre / n,
                errorCentre / n);
    std::printf("trace:       area / (pi a b) = %.4f, centroid error = %.4f px\n", areaTrace / n,
                errorTrace / n);
    return 0;
}
