// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace segmentor {

// The six inputs of the latest calculation, converted and stored field by field in this order.
struct ElbowInput {
    std::int32_t DiameterMm = 0;
    double WallThicknessMm = 0;
    std::int32_t BendRadiusMm = 0;
    double BendAngleDeg = 0;
    std::int32_t FullSegmentCount = 0; // full segments, the two half-segments not counted
    double CutAllowanceMm = 0;         // width of the cut between the two half-segments of one sheet
};

// Results of the latest calculation. Overwritten field by field; never reset.
struct ElbowResult {
    double SheetMassKg = 0;
    double HalfSegmentAngleDeg = 0;
    double LongSideMm = 0;
    double ShortSideMm = 0;
    double DevelopmentLengthMm = 0;
    std::array<double, 13> MarkingOrdinates{}; // heights every 15 degrees from the outside of the bend

    // Working values of the geometry step.
    std::array<double, 6> SineIncrementsMm{}; // growth of (D/2)*sin over each 15 degree step
    double OrdinateSpanMm = 0;                // LongSideMm - ShortSideMm
    std::array<double, 11> OrdinateDropsMm{}; // how far ordinate i lies below the long side
};

} // namespace segmentor
