// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/error.h"

#include <cmath>
#include <cstdint>

namespace segmentor::detail {

// Rounds an extended value to the 8-byte real that is stored; a value beyond its range is an overflow.
inline double store(long double value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored) && !std::isinf(value))
        throw CalcError(kOverflow);
    return stored;
}

// Extended division with the faults of the arithmetic raised as errors instead of traps or flags.
inline long double divide(long double numerator, long double denominator) {
    if (denominator == 0)
        throw CalcError(numerator == 0 || std::isnan(numerator) ? kInvalidOperation : kDivisionByZero);
    return numerator / denominator;
}

// 32-bit integer arithmetic that wraps around as the machine does, without undefined behaviour.
inline std::int32_t wrapping(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

} // namespace segmentor::detail
