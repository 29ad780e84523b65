// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elbow.h"

#include <array>
#include <cstdint>
#include <vector>

namespace segmentor {

// The elbow as it is welded together from its pieces: the two end half-segments and the n full segments between
// them, n + 1 welds. Every function here refuses, with a CalcError whose message the user reads, an elbow that
// cannot be assembled: a diameter not above zero, a bend angle of 180° or more in size, a bend radius below half the
// diameter, or a count of full segments below 0 or above kMostAutoSegments, the most the geometry counts. The lengths
// come from the half-segment geometry (ComputeHalfSegmentGeometry) of the same input. A negative angle bends the
// other way: the turn, the distance and the lengths then carry its sign, as the half-segment's sides do.

// n + 1.
std::int32_t weldCount(const ElbowInput& input);

// How far each weld turns the pipe, A / (n + 1), in degrees.
long double turnPerWeldDeg(const ElbowInput& input);

// The distance from the point where the tangents of the two ends meet to the centre of either end face, R tan(A/2).
long double centreToEndMm(const ElbowInput& input);

// The length of a piece along the outside of the bend and along its inside.
struct PieceLengths {
    long double outsideMm = 0;
    long double insideMm = 0;
};

// A full segment: 2 T (R + D/2) and 2 T (R - D/2), twice the half-segment's sides.
PieceLengths fullSegmentLengths(const ElbowInput& input, const ElbowResult& result);

// An end half-segment: T (R + D/2) and T (R - D/2), the half-segment's long and short side.
PieceLengths endPieceLengths(const ElbowInput& input, const ElbowResult& result);

// A point of the side view in the bend's plane, in millimetres: the bend's centre at the origin, the first end's
// face on the x axis from R - D/2 to R + D/2, the bend turning towards positive y for a positive angle.
struct AssemblyPoint {
    long double x = 0;
    long double y = 0;
};

// One piece as seen from the side: its edge at the start (a face or a weld) from the inside of the bend to the
// outside, then its edge at the end from the outside to the inside.
using AssemblyPiece = std::array<AssemblyPoint, 4>;

// The most full segments the side view draws.
inline constexpr std::int32_t kMostDrawnSegments = 10'000;

// The n + 2 pieces from the first end to the last; neighbours share the points of their weld. Also refuses an elbow
// of more than kMostDrawnSegments full segments.
std::vector<AssemblyPiece> sideView(const ElbowInput& input, const ElbowResult& result);

} // namespace segmentor
