// SPDX-License-Identifier: GPL-3.0-or-later
#include "format.h"

#include "detail/format.h"
#include "detail/fpenv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace segmentor {

#if !defined(__SIZEOF_INT128__)
#error "the reduction of an extended value multiplies its 64-bit significand in 128-bit integers"
#endif

namespace {

__extension__ typedef unsigned __int128 UInt128;
static_assert(sizeof(UInt128) == 16);
// reduceFast reads the significand (bytes 0 to 7) and the sign and exponent (bytes 8 and 9) of the x87 format.
static_assert(detail::kLongDoubleIsX87Extended && sizeof(long double) >= 10);

constexpr int kPrecision = 8;                                 // significant digits shown
constexpr int kReducedDigits = 18;                            // significant digits the value is first reduced to
constexpr std::uint64_t kReducedLimit = 1000000000000000000u; // 10^18

constexpr std::array<std::uint64_t, 20> kPow10 = [] {
    std::array<std::uint64_t, 20> p{};
    std::uint64_t v = 1;
    for (auto& x : p) {
        x = v;
        v *= 10;
    }
    return p;
}();

// |value| = digits * 10^(exponent - 17) with digits in [10^17, 10^18), or digits = 0 for zero.
struct Reduced {
    bool negative = false;
    std::uint64_t digits = 0;
    int exponent = 0;
};

// The 18 significant digits straight from the bits of an extended value in [0.01, 10^18), rounded to nearest with
// ties to even as the exact conversion does. Returns false for values outside that range.
bool reduceFast(long double value, Reduced& out) {
    std::uint64_t mantissa;
    std::uint16_t signExponent;
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof bytes);
    std::memcpy(&mantissa, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    const int biased = signExponent & 0x7fff;
    if (biased == 0 || biased == 0x7fff || (mantissa >> 63) == 0)
        return false;
    const int binaryExponent = biased - 16383; // value in [2^b, 2^(b+1))
    if (binaryExponent < -7 || binaryExponent > 59)
        return false;
    const int shift = 63 - binaryExponent;         // value = mantissa / 2^shift
    int exponent = (binaryExponent * 78913) >> 18; // floor(b * log10 2), low by at most one
    for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
        const int scale = kReducedDigits - 1 - exponent;
        if (scale < 0 || scale > 19)
            return false;
        const UInt128 product = static_cast<UInt128>(mantissa) * kPow10[scale];
        std::uint64_t digits = static_cast<std::uint64_t>(product >> shift);
        if (digits >= kReducedLimit)
            continue;
        if (digits < kReducedLimit / 10)
            return false;
        const UInt128 rest = product & ((static_cast<UInt128>(1) << shift) - 1);
        const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
        if (rest > half || (rest == half && (digits & 1)))
            ++digits;
        if (digits == kReducedLimit) {
            digits /= 10;
            ++exponent;
        }
        out = {(signExponent >> 15) != 0, digits, exponent};
        return true;
    }
    return false;
}

// The 18 significant digits through the C library's exact conversion (rounded to nearest, ties to even). The
// conversion may compute in floating point (mingw-w64's does): it runs in the calculation's environment, and its
// flags do not reach the caller.
Reduced reduceExact(long double value) {
    detail::FloatingPointScope scope;
    Reduced out;
    out.negative = std::signbit(value);
    if (value == 0)
        return out;
    char text[48];
    std::snprintf(text, sizeof text, "%.*Le", kReducedDigits - 1, std::fabs(value));
    for (const char* c = text; *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9')
            out.digits = out.digits * 10 + static_cast<std::uint64_t>(*c - '0');
    out.exponent = std::atoi(std::strchr(text, 'e') + 1);
    return out;
}

// v / 10^p for p = 0 to 8, each a division by a constant.
std::uint32_t dropDigits(std::uint32_t v, int p) {
    switch (p) {
    case 0:
        return v;
    case 1:
        return v / 10;
    case 2:
        return v / 100;
    case 3:
        return v / 1'000;
    case 4:
        return v / 10'000;
    case 5:
        return v / 100'000;
    case 6:
        return v / 1'000'000;
    case 7:
        return v / 10'000'000;
    default:
        return v / 100'000'000;
    }
}

// The first `keep` (at most 8) of the 18 reduced digits as an integer, rounded halves away from zero: the first digit
// dropped decides. A carry through nines gives one digit more ("9995" kept to three is 1000); a `keep` below zero
// rounds to zero, which has no digits.
struct Kept {
    std::uint32_t value = 0;
    int digits = 0;
};

Kept keptDigits(std::uint64_t reduced, int keep) {
    if (reduced == 0 || keep < 0)
        return {};
    static_assert(kPrecision == 8 && kReducedDigits == 18);
    // The first nine digits hold every digit kept and the one that decides the rounding.
    const auto firstNine = static_cast<std::uint32_t>(reduced / 1'000'000'000u);
    const std::uint32_t withDecider = dropDigits(firstNine, kPrecision - keep);
    const std::uint32_t value = withDecider / 10 + (withDecider % 10 >= 5 ? 1 : 0);
    return {value, value == kPow10[static_cast<std::size_t>(keep)] ? keep + 1 : keep};
}

// The texts are written backwards, from their last character, into the end of the FixedText's buffer.
char* prependDigits(char* p, std::uint32_t v) {
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    return p;
}

detail::FixedText finished(detail::FixedText& text, const char* first) {
    text.begin = static_cast<std::size_t>(first - text.chars.data());
    return text;
}

// "1,2345679E8": the value rounded to 8 significant digits, trailing zeros dropped, the power written with at least
// `decimals` digits.
detail::FixedText exponentForm(const Reduced& r, int decimals, char separator) {
    const Kept kept = keptDigits(r.digits, kPrecision);
    std::uint32_t significand = kept.value;
    int exponent = r.exponent;
    if (kept.digits > kPrecision) { // rounded up to 10^8
        significand /= 10;
        ++exponent;
    }
    while (significand % 10 == 0)
        significand /= 10;
    detail::FixedText text;
    char* const end = text.chars.data() + text.chars.size();
    char* p = prependDigits(end, static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent));
    while (end - p < decimals)
        *--p = '0';
    if (exponent < 0)
        *--p = '-';
    *--p = 'E';
    const char* const fractionEnd = p;
    for (; significand >= 10; significand /= 10)
        *--p = static_cast<char>('0' + significand % 10);
    if (p != fractionEnd)
        *--p = separator;
    *--p = static_cast<char>('0' + significand);
    if (r.negative)
        *--p = '-';
    return finished(text, p);
}

detail::FixedText formatReduced(const Reduced& r, int decimals, char separator) {
    // The last digit kept lies at 10^last: the n-th decimal, or the 8th significant digit if that comes first.
    const int last = r.digits == 0 ? -decimals : std::max(-decimals, r.exponent - (kPrecision - 1));
    const Kept kept = keptDigits(r.digits, r.exponent + 1 - last);
    if (kept.digits != 0 && kept.digits + last > kPrecision)
        return exponentForm(r, decimals, separator);

    // The rounded value times 10^decimals from its last digit: the zeros below the kept digits, the kept digits, then
    // zeros up to one integer digit; the separator stands before the last `decimals` digits.
    detail::FixedText text;
    char* p = text.chars.data() + text.chars.size();
    int count = 0;
    const auto digit = [&](char c) {
        if (count++ == decimals && decimals > 0)
            *--p = separator;
        *--p = c;
    };
    if (kept.value != 0) {
        for (int i = 0; i < last + decimals; ++i)
            digit('0');
        for (std::uint32_t v = kept.value; v != 0; v /= 10)
            digit(static_cast<char>('0' + v % 10));
    }
    while (count <= decimals)
        digit('0');
    if (r.negative && kept.value != 0)
        *--p = '-';
    return finished(text, p);
}

detail::FixedText nonFiniteText(long double value) {
    const std::string_view name = std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
    detail::FixedText text;
    char* const first = text.chars.data() + text.chars.size() - name.size();
    std::copy(name.begin(), name.end(), first);
    return finished(text, first);
}

void checkDecimals(int decimals) {
    if (decimals < 0 || decimals > kReducedDigits)
        throw std::invalid_argument("the decimals of a fixed-point text must be 0 to 18");
}

} // namespace

detail::FixedText detail::fixedText(long double value, int decimals, char decimalSeparator) {
    checkDecimals(decimals);
    if (!std::isfinite(value))
        return nonFiniteText(value);
    Reduced r;
    if (!reduceFast(value, r))
        r = reduceExact(value);
    return formatReduced(r, decimals, decimalSeparator);
}

std::string FormatFixed(long double value, int decimals, char decimalSeparator) {
    return std::string(detail::fixedText(value, decimals, decimalSeparator).view());
}

std::string detail::formatFixedExact(long double value, int decimals, char decimalSeparator) {
    checkDecimals(decimals);
    if (!std::isfinite(value))
        return std::string(nonFiniteText(value).view());
    return std::string(formatReduced(reduceExact(value), decimals, decimalSeparator).view());
}

} // namespace segmentor
