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

// The digits of a rounded value as characters, most significant first; none for zero.
struct Digits {
    std::array<char, kPrecision + 1> chars{};
    int count = 0;
};

// Nine decimal digits of `v`, with leading zeros.
void spellNine(std::uint32_t v, char* out) {
    for (int i = 8; i >= 0; --i) {
        out[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

// The first `keep` (at most 8) of the 18 reduced digits, rounded halves away from zero: the first digit dropped
// decides, and a carry through nines gives one digit more ("9995" kept to three is "1000"). A `keep` below zero
// rounds to zero.
Digits roundedDigits(std::uint64_t reduced, int keep) {
    Digits kept;
    if (reduced == 0 || keep < 0)
        return kept;
    // The first nine digits hold every digit kept and the one that decides the rounding.
    constexpr int kSpelled = 9;
    static_assert(kPrecision < kSpelled && kReducedDigits == 2 * kSpelled);
    std::array<char, kSpelled> first;
    spellNine(static_cast<std::uint32_t>(reduced / 1'000'000'000u), first.data());
    kept.count = std::min(keep, kPrecision);
    std::copy_n(first.begin(), kept.count, kept.chars.begin());
    if (first[static_cast<std::size_t>(kept.count)] < '5')
        return kept;
    int i = kept.count - 1;
    for (; i >= 0 && kept.chars[static_cast<std::size_t>(i)] == '9'; --i)
        kept.chars[static_cast<std::size_t>(i)] = '0';
    if (i >= 0) {
        ++kept.chars[static_cast<std::size_t>(i)];
    } else {
        kept.chars[static_cast<std::size_t>(kept.count++)] = '0';
        kept.chars[0] = '1';
    }
    return kept;
}

// The text as it is built, at most its capacity long.
class TextBuilder {
public:
    void put(char c) { text_.chars[text_.size++] = c; }
    void put(char c, int count) {
        for (int i = 0; i < count; ++i)
            put(c);
    }
    void put(std::string_view s) {
        for (char c : s)
            put(c);
    }
    detail::FixedText text() const { return text_; }

private:
    detail::FixedText text_;
};

// "1,2345679E8": the value rounded to 8 significant digits, trailing zeros dropped, the power written with at least
// `decimals` digits.
detail::FixedText exponentForm(const Reduced& r, int decimals, char separator) {
    Digits kept = roundedDigits(r.digits, kPrecision);
    int exponent = r.exponent;
    if (kept.count > kPrecision) { // rounded up to 10^8
        kept.count = kPrecision;
        ++exponent;
    }
    while (kept.chars[static_cast<std::size_t>(kept.count - 1)] == '0')
        --kept.count;
    TextBuilder out;
    if (r.negative)
        out.put('-');
    out.put(kept.chars[0]);
    if (kept.count > 1) {
        out.put(separator);
        out.put(std::string_view(kept.chars.data() + 1, static_cast<std::size_t>(kept.count - 1)));
    }
    out.put('E');
    if (exponent < 0)
        out.put('-');
    std::array<char, 10> power;
    char* const powerEnd = power.data() + power.size();
    char* p = powerEnd;
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    out.put('0', decimals - static_cast<int>(powerEnd - p));
    out.put(std::string_view(p, static_cast<std::size_t>(powerEnd - p)));
    return out.text();
}

detail::FixedText formatReduced(const Reduced& r, int decimals, char separator) {
    // The last digit kept lies at 10^last: the n-th decimal, or the 8th significant digit if that comes first.
    const int last = r.digits == 0 ? -decimals : std::max(-decimals, r.exponent - (kPrecision - 1));
    const Digits kept = roundedDigits(r.digits, r.exponent + 1 - last);
    if (kept.count != 0 && kept.count + last > kPrecision)
        return exponentForm(r, decimals, separator);

    // The rounded value times 10^decimals has `length` digits: the kept ones, then zeros.
    const int length = kept.count == 0 ? 0 : kept.count + last + decimals;
    const auto digitAt = [&kept](int i) { return i >= 0 && i < kept.count ? kept.chars[std::size_t(i)] : '0'; };
    const int integerLength = std::max(length - decimals, 1);
    int i = length - decimals - integerLength; // below zero: the leading zeros of a value below 1
    TextBuilder out;
    if (r.negative && kept.count != 0)
        out.put('-');
    for (int k = 0; k < integerLength; ++k)
        out.put(digitAt(i++));
    if (decimals > 0) {
        out.put(separator);
        for (int k = 0; k < decimals; ++k)
            out.put(digitAt(i++));
    }
    return out.text();
}

detail::FixedText nonFiniteText(long double value) {
    TextBuilder out;
    out.put(std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF");
    return out.text();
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

std::string detail::FormatFixedExact(long double value, int decimals, char decimalSeparator) {
    checkDecimals(decimals);
    if (!std::isfinite(value))
        return std::string(nonFiniteText(value).view());
    return std::string(formatReduced(reduceExact(value), decimals, decimalSeparator).view());
}

} // namespace segmentor
