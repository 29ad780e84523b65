// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elbow.h"

namespace segmentor {

// Fills the half-segment geometry of `result` from D, R, A and n, storing each quantity in turn.
// An arithmetic fault throws CalcError and leaves the quantities after it untouched.
void ComputeHalfSegmentGeometry(const ElbowInput& input, ElbowResult& result);

// The same geometry developed on a surface of the diameter `diameterMm` (extended precision) instead of D; R, A and
// n are the input's. The calculation above passes D unchanged.
void ComputeHalfSegmentGeometry(long double diameterMm, const ElbowInput& input, ElbowResult& result);

// The marking step: the development length over the 24 steps between the marking lines, in extended precision.
long double markingStepMm(const ElbowResult& result);

} // namespace segmentor
