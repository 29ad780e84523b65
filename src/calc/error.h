// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace segmentor {

// The one error type of the calculation; what() is the message as the user sees it (before the full stop rule).
class CalcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

// The text of the error box: a full stop is appended when the last character's code is above that of ".".
// Works on UTF-8: the last byte of a multi-byte character is always above ".".
std::string errorBoxText(std::string message);

} // namespace segmentor
