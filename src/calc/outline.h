// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elbow.h"

#include <array>
#include <vector>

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

DevelopmentOutlinePoints developmentOutline(const ElbowResult& result);

// The height of the half-segment at `angleDeg` around the pipe from the outside of the bend, by the cosine law of
// the heights: midway between the long and the short side, plus half their difference times cos(angle). At 15·i
// degrees it is marking ordinate i up to the last bits of a double.
long double cutLineHeight(const ElbowResult& result, long double angleDeg);

// Points of the cutting line in the order the outline runs it, from the short side at x = L through the long side
// at x = L / 2 to the short side at x = 0: the 25 marking points exactly as developmentOutline gives them (x = L, the
// 23 inner ones, 0; y the stored ordinates), and between neighbouring marks pointsPerStep - 1 more, evenly spaced in
// x, at cutLineHeight. 24 * pointsPerStep + 1 points; pointsPerStep is 1 to 1000, else std::invalid_argument.
std::vector<OutlinePoint> cutLinePoints(const ElbowResult& result, int pointsPerStep);

// The marking multipliers k/24 for k = 0 to 24, cut (not rounded) after the eighth decimal place, each the extended
// value nearest to its decimal text. [0] and [24] are not used by the outline.
extern const std::array<long double, 25> OutlineMultipliers;

} // namespace segmentor
