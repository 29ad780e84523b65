// SPDX-License-Identifier: GPL-3.0-or-later
#include "material.h"

#include "detail/arith.h"
#include "detail/constants.h"
#include "detail/fpenv.h"

namespace segmentor {

namespace {

long double sheetWidth(const ElbowInput& input, const ElbowResult& result) {
    return (static_cast<long double>(result.LongSideMm) + input.CutAllowanceMm) + result.ShortSideMm;
}

} // namespace

long double SheetWidthMm(const ElbowInput& input, const ElbowResult& result) {
    detail::FloatingPointScope scope;
    return detail::settled(sheetWidth(input, result));
}

std::int32_t SheetsPerSection(const ElbowInput& input) {
    return detail::wrapping(static_cast<std::int64_t>(input.FullSegmentCount) + 1);
}

long double SectionMassKg(const ElbowInput& input, const ElbowResult& result) {
    detail::FloatingPointScope scope;
    return detail::settled(static_cast<long double>(SheetsPerSection(input)) * result.SheetMassKg);
}

void ComputeSheetMaterial(const ElbowInput& input, ElbowResult& result) {
    detail::FloatingPointScope scope;
    const long double volume =
        (static_cast<long double>(input.WallThicknessMm) * result.DevelopmentLengthMm) * sheetWidth(input, result);
    result.SheetMassKg = detail::store((volume * detail::kSteelDensityKgPerM3) * detail::kCubicMetresPerCubicMm);
}

} // namespace segmentor
