// The ellipses the demo draws: integer a 40 ... 89, integer b 3 ... a - 3, whole degrees.
#pragma once

#include "press/degrees.h"

#include <cstdint>

struct DemoEllipse {
    double a, b, angle;
};

template <class F> void ForEachDemoEllipse(F&& f) {
    for (int a = 40; a <= 89; ++a)
        for (int b = 3; b <= a - 3; ++b)
            for (int d = 0; d < 180; ++d) f(DemoEllipse{double(a), double(b), DegreesToAngle(d)});
}

// The n-th of a fixed, spread-out sample of the demo's range.
inline DemoEllipse DemoSample(std::uint32_t n) {
    const std::uint32_t mixed = n * 2654435761u;
    const int a = 40 + static_cast<int>(mixed % 50);
    const int b = 3 + static_cast<int>((mixed / 50) % static_cast<std::uint32_t>(a - 5));
    const int d = static_cast<int>((mixed / 2500) % 180);
    return {double(a), double(b), DegreesToAngle(d)};
}
