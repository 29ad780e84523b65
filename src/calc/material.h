// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elbow.h"

#include <cstdint>

namespace segmentor {

// Width of the sheet for two nested half-segments: (long side + cut allowance) + short side, in extended precision.
long double SheetWidthMm(const ElbowInput& input, const ElbowResult& result);

// Number of sheets for the whole section: n + 1 in 32-bit arithmetic.
std::int32_t SheetsPerSection(const ElbowInput& input);

// Mass of all sheets of the section, in extended precision.
long double SectionMassKg(const ElbowInput& input, const ElbowResult& result);

// Stores the mass of the sheet for two half-segments; throws CalcError "Floating point overflow" and keeps the old
// mass when it does not fit an 8-byte real.
void ComputeSheetMaterial(const ElbowInput& input, ElbowResult& result);

} // namespace segmentor
