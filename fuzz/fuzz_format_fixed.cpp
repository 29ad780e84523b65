// SPDX-License-Identifier: GPL-3.0-or-later
// FormatFixed: the fast path must give the exact reference text, the two separators must differ only in the
// separator, and the text read back must format to itself and lie within half a unit in its last place of the value.
// Input: 10 bytes of an x86 extended value, then a byte for the number of decimals.
#include "calc/detail/format.h"
#include "calc/format.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The value of the 10 bytes, made a valid encoding: arithmetic never yields the unnormal or pseudo-denormal
// patterns, whose integer bit contradicts the exponent.
long double extendedFrom(const std::uint8_t* bytes) {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    const std::uint64_t integerBit = std::uint64_t{1} << 63;
    if ((signExponent & 0x7fff) == 0)
        significand &= ~integerBit;
    else
        significand |= integerBit;
    long double value = 0;
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &signExponent, 2);
    return value;
}

// Mostly the 0 to 3 decimals the program uses, now and then up to 18.
int decimalsFrom(std::uint8_t byte) {
    return byte >= 0xf0 ? (byte & 0x0f) + 3 : byte & 3;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 11)
        return 0;
    const long double value = extendedFrom(data);
    const int decimals = decimalsFrom(data[10]);

    const std::string comma = segmentor::FormatFixed(value, decimals, ',');
    const std::string point = segmentor::FormatFixed(value, decimals, '.');
    if (comma != segmentor::detail::formatFixedExact(value, decimals, ','))
        __builtin_trap();
    if (point != segmentor::detail::formatFixedExact(value, decimals, '.'))
        __builtin_trap();
    std::string expectedPoint = comma;
    for (char& c : expectedPoint)
        if (c == ',')
            c = '.';
    if (point != expectedPoint || comma.empty() || comma.size() > 64)
        __builtin_trap();
    if (!std::isfinite(value))
        return 0;

    errno = 0;
    char* end = nullptr;
    const long double back = std::strtold(point.c_str(), &end);
    if (*end != '\0')
        __builtin_trap(); // the text must be a complete number
    // Rounding up to 8 digits may step past the largest extended value; such a text has no value to read back.
    if (std::isinf(back))
        return 0;
    if (segmentor::FormatFixed(back, decimals, ',') != comma)
        __builtin_trap();

    // Independently of the shared rounding code: the text is the value rounded to its last place, which is the
    // n-th decimal or the 8th significant digit, whichever comes first; only the reduction to 18 digits may add to
    // the half unit. A minus sign stands exactly for a negative value that did not round to zero.
    if ((point[0] == '-') != (back != 0 && value < 0))
        __builtin_trap();
    const long double magnitude = std::max(std::fabs(value), std::fabs(back));
    if (magnitude == 0)
        return 0;
    const long double unit =
        std::max(std::pow(10.0L, -decimals), std::pow(10.0L, std::floor(std::log10(magnitude)) - 7));
    if (!(std::fabs(back - value) <= unit / 2 * (1 + 1e-15L) + magnitude * 1e-17L))
        __builtin_trap();
    return 0;
}
