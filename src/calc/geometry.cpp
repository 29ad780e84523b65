// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry.h"

#include "detail/arith.h"
#include "detail/constants.h"
#include "detail/fpenv.h"
#include "detail/trig.h"

namespace segmentor {

namespace {

long double radians(long double degrees) {
    return degrees * detail::kRadiansPerDegree;
}

// S_k = sin(15k deg) * D / 2 - S_1 - ... - S_(k-1), each increment stored before the next is formed.
void computeSineIncrements(long double diameter, ElbowResult& result) {
    for (int k = 1; k <= 6; ++k) {
        long double s = detail::sine(radians(15 * k)) * diameter / 2;
        for (int j = 0; j < k - 1; ++j)
            s -= result.SineIncrementsMm[j];
        result.SineIncrementsMm[k - 1] = detail::store(s);
    }
}

// Sum i of the drop table, left to right: the doubled increments 2*S_1 ... first (i > 6), then the single ones.
long double dropSum(const ElbowResult& result, int i) {
    const auto& s = result.SineIncrementsMm;
    long double sum = 0;
    const int doubled = i > 6 ? i - 6 : 0;
    for (int j = 0; j < doubled; ++j)
        sum += 2 * static_cast<long double>(s[j]);
    for (int j = i > 6 ? doubled : 6 - i; j < 6; ++j)
        sum += s[j];
    return sum;
}

} // namespace

void ComputeHalfSegmentGeometry(const ElbowInput& input, ElbowResult& result) {
    ComputeHalfSegmentGeometry(input.DiameterMm, input, result);
}

void ComputeHalfSegmentGeometry(long double diameterMm, const ElbowInput& input, ElbowResult& result) {
    detail::FloatingPointScope scope;
    const long double d = diameterMm;
    const long double bendRadius = input.BendRadiusMm;
    // The bend angle is shared by the half-segments: two in each full segment and the two at the ends, 2n + 2.
    const std::int32_t halfSegmentCount = detail::wrapping(2 * static_cast<std::int64_t>(input.FullSegmentCount) + 2);

    result.HalfSegmentAngleDeg = detail::store(detail::divide(input.BendAngleDeg, halfSegmentCount));
    const long double t = detail::tangent(radians(result.HalfSegmentAngleDeg));
    result.LongSideMm = detail::store(t * (bendRadius + d / 2));
    result.ShortSideMm = detail::store(t * (bendRadius - d / 2));
    result.DevelopmentLengthMm = detail::store(d * detail::kCircumferenceFactor);
    computeSineIncrements(d, result);
    result.OrdinateSpanMm = detail::store(static_cast<long double>(result.LongSideMm) - result.ShortSideMm);
    for (int i = 1; i <= 11; ++i)
        result.OrdinateDropsMm[i - 1] = detail::store(detail::divide(dropSum(result, i) * result.OrdinateSpanMm, d));
    result.MarkingOrdinates[0] = result.LongSideMm;
    for (int i = 1; i <= 11; ++i)
        result.MarkingOrdinates[i] =
            detail::store(static_cast<long double>(result.LongSideMm) - result.OrdinateDropsMm[i - 1]);
    result.MarkingOrdinates[12] = result.ShortSideMm;
}

long double markingStepMm(const ElbowResult& result) {
    detail::FloatingPointScope scope;
    return detail::settled(static_cast<long double>(result.DevelopmentLengthMm) / 24);
}

} // namespace segmentor
