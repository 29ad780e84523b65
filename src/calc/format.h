// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace segmentor {

// Fixed-point text with 8 significant digits: the value reduced to 18 significant digits, then rounded (halves away
// from zero) to `decimals` decimals but no more than 8 significant digits; exponent form when more than 8 integer
// digits remain. `decimals` is 0 to 18; any other count throws std::invalid_argument.
std::string FormatFixed(long double value, int decimals, char decimalSeparator);

} // namespace segmentor
