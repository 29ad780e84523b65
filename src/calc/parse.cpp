// SPDX-License-Identifier: GPL-3.0-or-later
#include "parse.h"

#include "detail/arith.h"
#include "detail/fpenv.h"
#include "error.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace segmentor {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexDigit(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

[[noreturn]] void failInteger(std::string_view text) {
    throw CalcError("'" + std::string(text) + "' is not a valid integer value");
}

[[noreturn]] void failReal(std::string_view text) {
    throw CalcError("'" + std::string(text) + "' is not a valid floating point value");
}

std::size_t skipSpaces(std::string_view s, std::size_t i) {
    while (i < s.size() && s[i] == ' ')
        ++i;
    return i;
}

// Length of a hexadecimal prefix at `i` ("$", "x", "X", "0x", "0X"), or 0.
std::size_t hexPrefixLength(std::string_view s, std::size_t i) {
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X'))
        return 1;
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X'))
        return 2;
    return 0;
}

// Reads hexadecimal digits as a 32-bit pattern: at most eight significant digits.
bool readHexPattern(std::string_view s, std::size_t i, std::uint32_t& pattern) {
    if (i == s.size())
        return false;
    int significant = 0;
    pattern = 0;
    for (; i < s.size(); ++i) {
        const int digit = hexDigit(s[i]);
        if (digit < 0)
            return false;
        if (significant > 0 || digit != 0)
            ++significant;
        if (significant > 8)
            return false;
        pattern = pattern << 4 | static_cast<std::uint32_t>(digit);
    }
    return true;
}

// Reads decimal digits into a magnitude, giving up past 2^31 (the largest magnitude any sign allows).
bool readDecimalMagnitude(std::string_view s, std::size_t i, std::uint32_t& magnitude) {
    constexpr std::uint64_t kLimit = 2147483648u;
    if (i == s.size())
        return false;
    std::uint64_t value = 0;
    for (; i < s.size(); ++i) {
        if (!isDigit(s[i]))
            return false;
        value = value * 10 + static_cast<std::uint64_t>(s[i] - '0');
        if (value > kLimit)
            return false;
    }
    magnitude = static_cast<std::uint32_t>(value);
    return true;
}

// The shape of a real text once its grammar is checked.
struct RealText {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool exponentNegative = false;
    std::string_view exponentDigits;
};

std::size_t readDigits(std::string_view s, std::size_t i, std::string_view& digits) {
    const std::size_t start = i;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    digits = s.substr(start, i - start);
    return i;
}

bool splitReal(std::string_view s, char separator, RealText& out) {
    std::size_t i = skipSpaces(s, 0);
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        out.negative = s[i++] == '-';
    i = readDigits(s, i, out.integerDigits);
    bool hasSeparator = false;
    if (i < s.size() && s[i] == separator) {
        hasSeparator = true;
        i = readDigits(s, i + 1, out.fractionDigits);
    }
    if (out.integerDigits.empty() && !hasSeparator)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            out.exponentNegative = s[i++] == '-';
        i = readDigits(s, i, out.exponentDigits);
    }
    return skipSpaces(s, i) == s.size();
}

// 10^27 = 2^27 * 5^27 and 5^27 < 2^63: every power in the table is exact in the 64-bit significand.
static_assert(detail::kLongDoubleIsX87Extended);
constexpr std::array<long double, 28> kPowersOfTen = [] {
    std::array<long double, 28> p{};
    long double v = 1;
    for (auto& x : p) {
        x = v;
        v *= 10;
    }
    return p;
}();

// Exact for up to 19 significant digits and a decimal exponent within 27: both the digits and the power of ten are
// exact in extended precision, so one multiplication or division rounds correctly. Returns false otherwise.
bool convertShort(const RealText& r, long double& value) {
    std::uint64_t mantissa = 0;
    int significant = 0;
    long long exponent = 0;
    auto take = [&](std::string_view digits, bool fraction) {
        for (char c : digits) {
            if (significant == 0 && c == '0') {
                exponent -= fraction ? 1 : 0;
                continue;
            }
            if (++significant > 19)
                return false;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            exponent -= fraction ? 1 : 0;
        }
        return true;
    };
    if (!take(r.integerDigits, false) || !take(r.fractionDigits, true) || r.exponentDigits.size() > 4)
        return false;
    long long e = 0;
    for (char c : r.exponentDigits)
        e = e * 10 + (c - '0');
    exponent += r.exponentNegative ? -e : e;
    if (mantissa == 0) {
        value = 0;
        return true;
    }
    if (exponent > 27 || exponent < -27)
        return false;
    const long double m = static_cast<long double>(mantissa);
    value = exponent >= 0 ? m * kPowersOfTen[exponent] : m / kPowersOfTen[-exponent];
    return true;
}

// Digits past this many significant ones are replaced by a single 1, which keeps the rounding of the full text: the
// value still lies strictly between the same two neighbouring extended values and halfway points, since none of
// those has more significant decimal digits (the longest, near the smallest subnormal, about 11,500).
constexpr std::size_t kKeptDigits = 12000;
// A value whose first significant digit stands at a power of ten beyond these limits is zero (below) or outside the
// extended range (above) whatever its digits: the range ends near 1.19e4932 and half its smallest subnormal lies
// near 1.8e-4951.
constexpr long long kHighestLeadingPower = 5000;
constexpr long long kLowestLeadingPower = -5000;
// Exponent texts are read up to this magnitude; any larger one decides the value on its own all the same.
constexpr long long kExponentCap = 1'000'000'000'000'000'000;

long long exponentOf(const RealText& r) {
    long long e = 0;
    for (char c : r.exponentDigits) {
        e = e * 10 + (c - '0');
        if (e >= kExponentCap / 10) {
            e = kExponentCap;
            break;
        }
    }
    return r.exponentNegative ? -e : e;
}

// Any length of digits and exponent, through the C library's correctly rounded conversion. The text it is given
// holds the significant digits as one integer and a power of ten, "314159265e-8", and no decimal separator, so
// the locale, which sets the separator strtold expects, cannot change the result.
bool convertLong(const RealText& r, long double& value) {
    std::string digits;
    digits.reserve(std::min(r.integerDigits.size() + r.fractionDigits.size(), kKeptDigits) + 24);
    long long exponent = exponentOf(r) - static_cast<long long>(r.fractionDigits.size());
    bool nonZeroDropped = false;
    for (std::string_view part : {r.integerDigits, r.fractionDigits})
        for (char c : part) {
            if (digits.empty() && c == '0')
                continue;
            if (digits.size() < kKeptDigits) {
                digits.push_back(c);
            } else {
                ++exponent;
                nonZeroDropped = nonZeroDropped || c != '0';
            }
        }
    if (nonZeroDropped) {
        digits.push_back('1');
        --exponent;
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (digits.empty()) {
        value = 0;
        return true;
    }
    const long long leadingPower = exponent + static_cast<long long>(digits.size()) - 1;
    if (leadingPower > kHighestLeadingPower)
        return false;
    if (leadingPower < kLowestLeadingPower) {
        value = 0;
        return true;
    }
    digits.push_back('e');
    digits.append(std::to_string(exponent));
    errno = 0;
    value = std::strtold(digits.c_str(), nullptr);
    return !(errno == ERANGE && std::isinf(value));
}

// The text's value, converted in the environment of the caller's scope.
long double unscopedReal(std::string_view text, char separator) {
    RealText r;
    if (!splitReal(text, separator, r))
        failReal(text);
    long double magnitude = 0;
    if (!convertShort(r, magnitude) && !convertLong(r, magnitude))
        failReal(text);
    return r.negative ? -magnitude : magnitude;
}

} // namespace

std::int32_t parseInteger(std::string_view text) {
    std::size_t i = skipSpaces(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::uint32_t magnitude = 0;
    if (const std::size_t prefix = hexPrefixLength(text, i)) {
        if (!readHexPattern(text, i + prefix, magnitude))
            failInteger(text);
    } else {
        if (!readDecimalMagnitude(text, i, magnitude) || (!negative && magnitude > 2147483647u))
            failInteger(text);
    }
    // Two's complement: the sign applies to the 32-bit pattern, so "-$80000000" stays -2147483648.
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

long double parseReal(std::string_view text, char decimalSeparator) {
    detail::FloatingPointScope scope;
    return detail::settled(unscopedReal(text, decimalSeparator));
}

void ParseElbowInput(const ElbowTexts& texts, char decimalSeparator, ElbowInput& input) {
    detail::FloatingPointScope scope;
    input.DiameterMm = parseInteger(texts[0]);
    input.WallThicknessMm = detail::store(unscopedReal(texts[1], decimalSeparator));
    input.BendRadiusMm = parseInteger(texts[2]);
    input.BendAngleDeg = detail::store(unscopedReal(texts[3], decimalSeparator));
    input.FullSegmentCount = parseInteger(texts[4]);
    input.CutAllowanceMm = detail::store(unscopedReal(texts[5], decimalSeparator));
}

char32_t filterKey(char32_t typed, char decimalSeparator) {
    if (typed == U'.' || typed == U',')
        return static_cast<char32_t>(decimalSeparator);
    return typed;
}

char normalizeSeparator(std::string_view localeSeparator) {
    if (localeSeparator == "," || localeSeparator == ".")
        return localeSeparator.front();
    return '.';
}

} // namespace segmentor
