// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace segmentor::detail {

// The constants of the calculation that more than one of its units computes with.

// pi/180 rounded to extended precision.
inline constexpr long double kRadiansPerDegree = 0.0174532925199432957692369076848861271344L;
// The circumference factor of the development: the decimal 3.14159265, not the full pi.
inline constexpr long double kCircumferenceFactor = 3.14159265L;
// The density of steel, a 4-byte real as the sheet's mass has always been computed with.
inline constexpr float kSteelDensityKgPerM3 = 7850.0f;
inline constexpr long double kCubicMetresPerCubicMm = 1e-9L;

} // namespace segmentor::detail
