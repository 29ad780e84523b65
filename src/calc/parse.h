// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elbow.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace segmentor {

// The six box texts in the order diameter, wall thickness, bend radius, bend angle, full segments, cut allowance.
using ElbowTexts = std::array<std::string, 6>;

// The texts every new section's boxes start with.
inline const ElbowTexts kDefaultElbowTexts = {"100", "1", "1000", "90", "1", "3"};

// Converts an integer box text: spaces, sign, decimal or hexadecimal ("$", "x", "X", "0x", "0X").
// Throws CalcError "'text' is not a valid integer value".
std::int32_t parseInteger(std::string_view text);

// Converts a real box text to extended precision with the given decimal separator ('.' or ',').
// Throws CalcError "'text' is not a valid floating point value".
long double parseReal(std::string_view text, char decimalSeparator);

// Converts the six texts into `input`, storing each field before the next text is read, so a failure leaves the
// earlier fields new and the later ones as they were.
void ParseElbowInput(const ElbowTexts& texts, char decimalSeparator, ElbowInput& input);

// The key filter of the input boxes: a typed "." or "," becomes the decimal separator; other keys pass unchanged.
char32_t filterKey(char32_t typed, char decimalSeparator);

// The user's decimal separator as the boxes use it: the given one when it is "." or ",", otherwise ".".
char normalizeSeparator(std::string_view localeSeparator);

} // namespace segmentor
