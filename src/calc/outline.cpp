#include "outline.h"

#include "fpenv.h"

#include <cstdint>
#include <cstdlib>

namespace segmentor {

static_assert(detail::kLongDoubleIsX87Extended, "the outline is computed in the x87 extended format");

namespace {

// k/24 cut after the eighth decimal place: the whole number of 10^-8 steps divided by 10^8, which a correctly
// rounded division turns into the extended value nearest to that decimal.
constexpr long double cutMultiplier(int k) {
    constexpr std::int64_t kScale = 100'000'000;
    return static_cast<long double>(k * kScale / 24) / static_cast<long double>(kScale);
}

constexpr std::array<long double, 25> makeMultipliers() {
    std::array<long double, 25> multipliers{};
    for (int k = 0; k <= 24; ++k)
        multipliers[k] = cutMultiplier(k);
    return multipliers;
}

} // namespace

const std::array<long double, 25> OutlineMultipliers = makeMultipliers();

DevelopmentOutlinePoints DevelopmentOutline(const ElbowResult& result) {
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

} // namespace segmentor
