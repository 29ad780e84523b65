// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elbow.h"

#include <optional>
#include <string>
#include <string_view>

namespace segmentor {

// The surface of the pipe whose development a template shows: the outside (the diameter as typed), the mean line of
// the wall (a segment rolled from plate) or the inside (a template laid inside a pipe).
enum class DevelopedSurface { Outside, Mean, Inside };

// The surface of that name ("outside", "mean" or "inside"), or none.
std::optional<DevelopedSurface> surfaceNamed(std::string_view name);

// The name of the surface, as surfaceNamed reads it.
std::string_view surfaceName(DevelopedSurface surface);

// How a drawing and a message name the surface: "по средней линии".
std::string_view surfaceWords(DevelopedSurface surface);

// The diameter of the developed surface in extended precision: D, D - t or D - 2t. Throws CalcError with a message
// for the user when the mean line or the inside has no positive diameter or the wall is not above zero.
long double developedDiameterMm(const ElbowInput& input, DevelopedSurface surface);

// The geometry and the sheet material of the elbow developed on the surface: the same steps as the calculation's,
// run on developedDiameterMm. The outside gives the calculation's results bit for bit. Throws CalcError.
ElbowResult developedResult(const ElbowInput& input, DevelopedSurface surface);

// What a drawing developed on the mean line or the inside says of it, as "Развертка по средней линии, Ø 522 мм" (the
// diameter with at most two decimals, written with the separator); empty for the outside, which says nothing.
std::string surfaceNote(const ElbowInput& input, DevelopedSurface surface, char decimalSeparator);

} // namespace segmentor
