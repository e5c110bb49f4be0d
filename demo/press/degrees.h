// The rotation angle of the demo's ellipses, from the whole degrees the generator draws.
#pragma once

#include "fpu/extended.h"

#include <cstdint>
#include <numbers>

// d * pi / 180 as the demo computes it: d * pi and the product with 1/180 in extended
// precision, the result rounded once to a double. 41 of the angles for 0 ... 179 degrees differ
// from the plain double computation in their last place.
inline double DegreesToAngle(std::int32_t degrees) {
    // 1/180 rounded to the extended format: significand 0xB60B60B60B60B60B, 2^-11 * 0xB.6...
    const Extended OneOver180 =
        ExtendedOfParts({ExtendedExponentBias - 8, 0xB60B60B60B60B60Bull});
    const Extended p = static_cast<Extended>(static_cast<double>(degrees)) *
                       static_cast<Extended>(std::numbers::pi);
    const Extended q = p * OneOver180;
    return static_cast<double>(q);
}
