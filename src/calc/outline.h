#pragma once

#include "elbow.h"

#include <array>

namespace segmentor {

// One vertex of the development outline, in millimetres, held in extended precision.
struct OutlinePoint {
    long double x = 0;
    long double y = 0;
};

// The outline of the flat development as one closed polyline of 28 vertices: from the origin along the lower edge
// to (L, 0), up the short side, along the cutting line through the 23 inner marking points (x = L times the marking
// multiplier, held in extended precision; the long side in the middle) to (0, h[12]), and back to the origin.
using DevelopmentOutlinePoints = std::array<OutlinePoint, 28>;

DevelopmentOutlinePoints DevelopmentOutline(const ElbowResult& result);

// The marking multipliers k/24 for k = 0 to 24, cut (not rounded) after the eighth decimal place, each the extended
// value nearest to its decimal text. [0] and [24] are not used by the outline.
extern const std::array<long double, 25> OutlineMultipliers;

} // namespace segmentor
