// SPDX-License-Identifier: GPL-3.0-or-later
#include "autosegments.h"

#include "error.h"
#include "parse.h"

#include "detail/arith.h"
#include "detail/fpenv.h"

#include <cmath>
#include <exception>
#include <string>

namespace segmentor {

namespace {

constexpr std::string_view kAuto = "auto";
constexpr std::string_view kAutoWithLimit = "auto:";
constexpr std::int64_t kMostWelds = std::int64_t{kMostAutoSegments} + 1;
constexpr std::size_t kAngleText = 3;
constexpr std::size_t kSegmentsText = 4;

[[noreturn]] void fail(const std::string& reason) {
    throw CalcError("Автоматическое число сегментов: " + reason);
}

[[noreturn]] void failTooMany() {
    fail("нужно больше " + std::to_string(kMostAutoSegments) + " полных сегментов");
}

// No text that starts with "auto" is an integer (its first letter is neither a digit, nor a sign, nor a hexadecimal
// prefix), so the integer reader refuses it with the segment box's own message and never returns here.
[[noreturn]] void refuseText(std::string_view text) {
    parseInteger(text);
    std::terminate();
}

} // namespace

std::int32_t autoSegmentCount(long double angleDeg, long double limitDeg) {
    detail::FloatingPointScope scope;
    const long double angle = std::fabs(angleDeg);
    if (!std::isfinite(angle) || !std::isfinite(limitDeg))
        fail("угол поворота и наибольший поворот на шов должны быть конечными числами");
    if (!(limitDeg > 0))
        fail("наибольший поворот на шов должен быть больше нуля");
    const long double ratio = angle / limitDeg;
    if (!(ratio <= kMostWelds + 1))
        failTooMany();
    // The quotient's ceiling is the count up to its rounding; the condition itself, as written, settles it.
    std::int64_t welds = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(ratio)));
    while (welds > 1 && angle / (welds - 1) <= limitDeg)
        --welds;
    while (angle / welds > limitDeg)
        ++welds;
    if (welds > kMostWelds)
        failTooMany();
    return static_cast<std::int32_t>(welds - 1);
}

std::optional<long double> autoLimitOf(std::string_view text, char separator) {
    if (!text.starts_with(kAuto))
        return std::nullopt;
    if (text == kAuto)
        return defaultAutoSegmentLimitDeg();
    if (!text.starts_with(kAutoWithLimit))
        refuseText(text);
    long double limit = 0;
    try {
        limit = parseReal(text.substr(kAutoWithLimit.size()), separator);
    } catch (const CalcError&) {
        refuseText(text);
    }
    if (!(limit > 0 && limit <= kLargestAutoSegmentLimitDeg))
        refuseText(text);
    return limit;
}

ElbowTexts withAutoSegments(ElbowTexts texts, char separator) {
    std::optional<long double> limit;
    try {
        limit = autoLimitOf(texts[kSegmentsText], separator);
    } catch (const CalcError&) {
        return texts;
    }
    if (!limit)
        return texts;
    // Only a text that asks for a count costs the reading of the angle: a batch's other rows pass at no cost.
    const std::optional<double> angle = storedAngleOf(texts[kAngleText], separator);
    if (angle)
        texts[kSegmentsText] = std::to_string(autoSegmentCount(*angle, *limit));
    return texts;
}

std::optional<double> storedAngleOf(std::string_view text, char separator) {
    detail::FloatingPointScope scope;
    try {
        return detail::store(parseReal(text, separator));
    } catch (const CalcError&) {
        return std::nullopt;
    }
}

} // namespace segmentor
