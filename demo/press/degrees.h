// The rotation angle of the demo's ellipses, from the whole degrees the generator draws.
#pragma once

#include <cstdint>
#include <numbers>

// d * pi / 180 as the demo computes it: d * pi and the product with 1/180 in extended
// precision, the result rounded once to a double. 41 of the angles for 0 ... 179 degrees differ
// from the plain double computation in their last place.
inline double DegreesToAngle(std::int32_t degrees) {
    // 1/180 rounded to the extended format: significand 0xB60B60B60B60B60B.
    constexpr long double OneOver180 = 0xB.60B60B60B60B60Bp-11L;
    const long double p = static_cast<long double>(static_cast<double>(degrees)) *
                          static_cast<long double>(std::numbers::pi);
    const long double q = p * OneOver180;
    return static_cast<double>(q);
}
