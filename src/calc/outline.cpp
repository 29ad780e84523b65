// SPDX-License-Identifier: GPL-3.0-or-later
#include "outline.h"

#include "detail/fpenv.h"
#include "detail/trig.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace segmentor {

static_assert(detail::kLongDoubleIsX87Extended, "the outline is computed in the x87 extended format");

namespace {

// k/24 cut after the eighth decimal place: the whole number of 10^-8 steps divided by 10^8, which a correctly
// rounded division turns into the extended value nearest to that decimal.
constexpr long double cutMultiplier(int k) {
    constexpr std::int64_t kScale = 100'000'000;
    return static_cast<long double>(k * kScale / 24) / static_cast<long double>(kScale);
}

// pi / 180 and pi / 2 in extended precision.
constexpr long double kRadiansPerDegree = 0.017453292519943295769236907684886127L;
constexpr long double kHalfPi = 1.570796326794896619231321691639751442L;

// The angle around the pipe from the outside of the bend at marking position `k` (0 to 24, possibly fractional):
// the long side at k = 12, the short side at both ends.
long double angleAtDeg(long double k) {
    return (k < 12 ? 12 - k : k - 12) * 15;
}

// cutLineHeight under the caller's floating-point scope.
long double cosineLawHeight(const ElbowResult& result, long double angleDeg) {
    const long double longSide = result.LongSideMm;
    const long double shortSide = result.ShortSideMm;
    // cos through the x87 sine, the same instruction on every platform (the C libraries' cosl differ in last bits).
    const long double cosine = detail::sine(kHalfPi - angleDeg * kRadiansPerDegree);
    return (longSide + shortSide) / 2 + (longSide - shortSide) / 2 * cosine;
}

// The height at marking position `k` of the strip: the stored ordinate at a whole k, the cosine law between.
long double heightAt(const ElbowResult& result, int k, int step, int pointsPerStep) {
    if (step == 0)
        return result.MarkingOrdinates[std::abs(k - 12)];
    return cosineLawHeight(result, angleAtDeg(k - static_cast<long double>(step) / pointsPerStep));
}

// The x of marking position `k` minus step / pointsPerStep: the outline's own x at a whole k, L · k / 24 between.
long double xAt(long double length, int k, int step, int pointsPerStep) {
    if (step == 0)
        return k == 24 ? length : k == 0 ? 0 : length * OutlineMultipliers[k];
    return length * ((k - static_cast<long double>(step) / pointsPerStep) / 24);
}

constexpr std::array<long double, 25> makeMultipliers() {
    std::array<long double, 25> multipliers{};
    for (int k = 0; k <= 24; ++k)
        multipliers[k] = cutMultiplier(k);
    return multipliers;
}

} // namespace

const std::array<long double, 25> OutlineMultipliers = makeMultipliers();

DevelopmentOutlinePoints developmentOutline(const ElbowResult& result) {
    detail::FloatingPointScope scope;
    const long double length = result.DevelopmentLengthMm;
    const auto& h = result.MarkingOrdinates;
    DevelopmentOutlinePoints points;
    points[0] = {0, 0};
    points[1] = {length, 0};
    points[2] = {length, h[12]};
    // The cutting line from the short side at x = L back to x = 0, the long side in the middle.
    for (int k = 23; k >= 1; --k)
        points[3 + 23 - k] = {length * OutlineMultipliers[k], h[std::abs(k - 12)]};
    points[26] = {0, h[12]};
    points[27] = {0, 0};
    return points;
}

long double cutLineHeight(const ElbowResult& result, long double angleDeg) {
    detail::FloatingPointScope scope;
    return detail::settled(cosineLawHeight(result, angleDeg));
}

std::vector<OutlinePoint> cutLinePoints(const ElbowResult& result, int pointsPerStep) {
    if (pointsPerStep < 1 || pointsPerStep > 1000)
        throw std::invalid_argument("the points per marking step must be 1 to 1000");
    detail::FloatingPointScope scope;
    const long double length = result.DevelopmentLengthMm;
    std::vector<OutlinePoint> points;
    points.reserve(24 * pointsPerStep + 1);
    for (int k = 24; k >= 1; --k)
        for (int step = 0; step < pointsPerStep; ++step)
            points.push_back({xAt(length, k, step, pointsPerStep), heightAt(result, k, step, pointsPerStep)});
    points.push_back({0, result.MarkingOrdinates[12]});
    return points;
}

} // namespace segmentor
