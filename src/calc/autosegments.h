// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "parse.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace segmentor {

// The automatic number of full segments: an elbow of n full segments has n + 1 welds, and each weld turns the pipe
// by A / (n + 1); the count is the smallest n that keeps that turn within a limit.

// The most full segments a count may give: 2n + 2 half-segments must fit a 32-bit integer.
inline constexpr std::int32_t kMostAutoSegments = 1'073'741'822;

// The largest limit of the turn per weld that a text may ask for, in degrees.
inline constexpr long double kLargestAutoSegmentLimitDeg = 180;

// A limit of the turn per weld that the program offers, in degrees.
struct AutoSegmentLimit {
    long double degrees;
    bool isDefault; // the one "auto" without a limit uses: a 90° elbow gets 3 full segments
};

inline constexpr std::array<AutoSegmentLimit, 5> kAutoSegmentLimits{{
    {11.25L, false},
    {15, false},
    {22.5L, true},
    {30, false},
    {45, false},
}};

// The limit marked as the default in kAutoSegmentLimits.
consteval long double defaultAutoSegmentLimitDeg() {
    for (const AutoSegmentLimit& limit : kAutoSegmentLimits)
        if (limit.isDefault)
            return limit.degrees;
    throw "no default limit";
}

// The smallest n >= 0 for which |angleDeg| / (n + 1) <= limitDeg, computed in extended precision. Throws CalcError
// when the angle or the limit is not finite, the limit is not above zero, or more than kMostAutoSegments would be
// needed.
std::int32_t autoSegmentCount(long double angleDeg, long double limitDeg);

// The limit that a segment-count text asks for: "auto" the default one, "auto:LIMIT" LIMIT degrees (written with
// the decimal separator, more than 0 and at most 180); none when the text does not start with "auto", which makes it
// a count of its own. Any other text that starts with "auto" throws the integer box's CalcError, "'auto:x' is not a
// valid integer value".
std::optional<long double> autoLimitOf(std::string_view text, char separator);

// The angle text as the calculation reads and stores it (an 8-byte real), by which the count is chosen so that the
// count fits the elbow that is calculated; none when the text is no number.
std::optional<double> storedAngleOf(std::string_view text, char separator);

// The texts with the segment count's text that asks for a limit (autoLimitOf) replaced by the count that the angle
// needs (autoSegmentCount), as a decimal integer; the angle is its text read as the calculation reads and stores it.
// Every other text, and the segment count's when the angle or the limit text cannot be read, stays as it is: the
// calculation then refuses the first text it cannot read, in its own order and with its own message. Throws
// autoSegmentCount's CalcError when no count can be given.
ElbowTexts withAutoSegments(ElbowTexts texts, char separator);

} // namespace segmentor
