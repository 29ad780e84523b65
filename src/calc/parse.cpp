#include "parse.h"

#include "arith.h"
#include "error.h"
#include "fpenv.h"

#include <array>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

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

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

// Any length of digits and exponent, through the C library's correctly rounded conversion.
bool convertLong(const RealText& r, long double& value) {
    std::string text;
    text.reserve(r.integerDigits.size() + r.fractionDigits.size() + r.exponentDigits.size() + 4);
    text.append(r.integerDigits.empty() ? std::string_view("0") : r.integerDigits);
    text.push_back('.');
    text.append(r.fractionDigits);
    if (!r.exponentDigits.empty()) {
        text.push_back('e');
        text.push_back(r.exponentNegative ? '-' : '+');
        text.append(r.exponentDigits);
    }
    errno = 0;
    value = strtold_l(text.c_str(), nullptr, cLocale());
    return !(errno == ERANGE && std::isinf(value));
}

long double parseReal(std::string_view text, char separator) {
    RealText r;
    if (!splitReal(text, separator, r))
        failReal(text);
    long double magnitude = 0;
    if (!convertShort(r, magnitude) && !convertLong(r, magnitude))
        failReal(text);
    return r.negative ? -magnitude : magnitude;
}

} // namespace

std::int32_t ParseInteger(std::string_view text) {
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

long double ParseReal(std::string_view text, char decimalSeparator) {
    detail::FloatingPointScope scope;
    return parseReal(text, decimalSeparator);
}

double StoreReal(long double value) {
    detail::FloatingPointScope scope;
    return detail::store(value);
}

void ParseElbowInput(const ElbowTexts& texts, char decimalSeparator, ElbowInput& input) {
    detail::FloatingPointScope scope;
    input.DiameterMm = ParseInteger(texts[0]);
    input.WallThicknessMm = detail::store(parseReal(texts[1], decimalSeparator));
    input.BendRadiusMm = ParseInteger(texts[2]);
    input.BendAngleDeg = detail::store(parseReal(texts[3], decimalSeparator));
    input.FullSegmentCount = ParseInteger(texts[4]);
    input.CutAllowanceMm = detail::store(parseReal(texts[5], decimalSeparator));
}

char32_t FilterKey(char32_t typed, char decimalSeparator) {
    if (typed == U'.' || typed == U',')
        return static_cast<char32_t>(decimalSeparator);
    return typed;
}

char NormalizeSeparator(std::string_view localeSeparator) {
    if (localeSeparator == "," || localeSeparator == ".")
        return localeSeparator.front();
    return '.';
}

} // namespace segmentor
