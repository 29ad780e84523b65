#include "format.h"

#include "fpenv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace segmentor {

#if !defined(__SIZEOF_INT128__)
#error "the reduction of an extended value multiplies its 64-bit significand in 128-bit integers"
#endif

namespace {

__extension__ typedef unsigned __int128 uint128;
static_assert(sizeof(uint128) == 16);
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
        const uint128 product = static_cast<uint128>(mantissa) * kPow10[scale];
        std::uint64_t digits = static_cast<std::uint64_t>(product >> shift);
        if (digits >= kReducedLimit)
            continue;
        if (digits < kReducedLimit / 10)
            return false;
        const uint128 rest = product & ((static_cast<uint128>(1) << shift) - 1);
        const uint128 half = static_cast<uint128>(1) << (shift - 1);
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

// Rounds digits * 10^-drop to an integer, halves away from zero.
std::uint64_t roundAway(std::uint64_t digits, int drop) {
    if (drop >= 19)
        return 0;
    const std::uint64_t unit = kPow10[drop];
    const std::uint64_t kept = digits / unit;
    return digits % unit >= unit / 2 ? kept + 1 : kept;
}

int digitCount(std::uint64_t v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

void appendUnsigned(std::string& out, std::uint64_t v) {
    char buffer[20];
    char* end = buffer + sizeof buffer;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    out.append(p, static_cast<std::size_t>(end - p));
}

// "1,2345679E8": the value rounded to 8 significant digits, trailing zeros dropped, the power written with at least
// `decimals` digits.
std::string exponentForm(const Reduced& r, int decimals, char separator) {
    std::uint64_t kept = roundAway(r.digits, kReducedDigits - kPrecision);
    int exponent = r.exponent;
    if (kept == kPow10[kPrecision]) {
        kept /= 10;
        ++exponent;
    }
    while (kept % 10 == 0)
        kept /= 10;
    std::string digits;
    appendUnsigned(digits, kept);
    std::string out = r.negative ? "-" : "";
    out.push_back(digits.front());
    if (digits.size() > 1) {
        out.push_back(separator);
        out.append(digits, 1);
    }
    out.push_back('E');
    if (exponent < 0)
        out.push_back('-');
    std::string power;
    appendUnsigned(power, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
    if (static_cast<int>(power.size()) < decimals)
        out.append(static_cast<std::size_t>(decimals) - power.size(), '0');
    return out + power;
}

std::string formatReduced(const Reduced& r, int decimals, char separator) {
    // The last digit kept lies at 10^last: the n-th decimal, or the 8th significant digit if that comes first.
    const int last = r.digits == 0 ? -decimals : std::max(-decimals, r.exponent - (kPrecision - 1));
    const std::uint64_t kept = r.digits == 0 ? 0 : roundAway(r.digits, last - r.exponent + kReducedDigits - 1);
    if (kept != 0 && digitCount(kept) + last > kPrecision)
        return exponentForm(r, decimals, separator);

    std::string digits; // the rounded value times 10^decimals
    appendUnsigned(digits, kept);
    if (kept != 0)
        digits.append(static_cast<std::size_t>(last + decimals), '0');
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');

    std::string out = r.negative && kept != 0 ? "-" : "";
    const std::size_t integerLength = digits.size() - static_cast<std::size_t>(decimals);
    out.append(digits, 0, integerLength);
    if (decimals > 0) {
        out.push_back(separator);
        out.append(digits, integerLength);
    }
    return out;
}

const char* nonFiniteText(long double value) {
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace

std::string FormatFixed(long double value, int decimals, char decimalSeparator) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    Reduced r;
    if (!reduceFast(value, r))
        r = reduceExact(value);
    return formatReduced(r, decimals, decimalSeparator);
}

namespace detail {

std::string FormatFixedExact(long double value, int decimals, char decimalSeparator) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    return formatReduced(reduceExact(value), decimals, decimalSeparator);
}

} // namespace detail

} // namespace segmentor
