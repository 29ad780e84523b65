// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembly.h"

#include "autosegments.h"
#include "error.h"

#include "detail/constants.h"
#include "detail/fpenv.h"
#include "detail/trig.h"

#include <cmath>
#include <string>

namespace segmentor {

namespace {

constexpr long double kLargestAngleDeg = 180;

[[noreturn]] void refuse(const std::string& reason) {
    throw CalcError("Сборка отвода невозможна: " + reason);
}

void checkAssembled(const ElbowInput& input) {
    if (input.FullSegmentCount < 0)
        refuse("число полных сегментов должно быть не меньше нуля");
    // Past this count the half-segments, 2n + 2 of them, no longer fit the geometry's 32-bit count.
    if (input.FullSegmentCount > kMostAutoSegments)
        refuse("число полных сегментов должно быть не больше " + std::to_string(kMostAutoSegments));
    if (input.DiameterMm <= 0)
        refuse("диаметр трубы должен быть больше нуля");
    if (!(std::fabs(input.BendAngleDeg) < kLargestAngleDeg))
        refuse("угол поворота должен быть меньше 180°");
    if (2 * static_cast<std::int64_t>(input.BendRadiusMm) < input.DiameterMm)
        refuse("радиус поворота должен быть не меньше половины диаметра");
}

long double radians(long double degrees) {
    return degrees * detail::kRadiansPerDegree;
}

// The point turned about the origin by `degrees`.
AssemblyPoint turned(AssemblyPoint p, long double degrees) {
    const long double c = std::cos(radians(degrees));
    const long double s = std::sin(radians(degrees));
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// The ends of a weld or a face: on the inside of the bend and on the outside.
struct Edge {
    AssemblyPoint inside;
    AssemblyPoint outside;
};

AssemblyPiece pieceBetween(const Edge& start, const Edge& end) {
    return {start.inside, start.outside, end.outside, end.inside};
}

} // namespace

std::int32_t weldCount(const ElbowInput& input) {
    detail::FloatingPointScope scope;
    checkAssembled(input);
    return input.FullSegmentCount + 1;
}

long double turnPerWeldDeg(const ElbowInput& input) {
    detail::FloatingPointScope scope;
    const std::int32_t welds = weldCount(input);
    return detail::settled(input.BendAngleDeg / static_cast<long double>(welds));
}

long double centreToEndMm(const ElbowInput& input) {
    detail::FloatingPointScope scope;
    checkAssembled(input);
    return detail::settled(input.BendRadiusMm * detail::tangent(radians(input.BendAngleDeg / 2.0L)));
}

PieceLengths fullSegmentLengths(const ElbowInput& input, const ElbowResult& result) {
    detail::FloatingPointScope scope;
    checkAssembled(input);
    return {detail::settled(2 * static_cast<long double>(result.LongSideMm)),
            detail::settled(2 * static_cast<long double>(result.ShortSideMm))};
}

PieceLengths endPieceLengths(const ElbowInput& input, const ElbowResult& result) {
    detail::FloatingPointScope scope;
    checkAssembled(input);
    return {result.LongSideMm, result.ShortSideMm};
}

std::vector<AssemblyPiece> sideView(const ElbowInput& input, const ElbowResult& result) {
    detail::FloatingPointScope scope;
    const std::int32_t welds = weldCount(input);
    if (input.FullSegmentCount > kMostDrawnSegments)
        refuse("больше " + std::to_string(kMostDrawnSegments) + " полных сегментов не изобразить");
    const long double halfDiameter = input.DiameterMm / 2.0L;
    const long double inside = input.BendRadiusMm - halfDiameter;
    const long double outside = input.BendRadiusMm + halfDiameter;
    // The first weld lies T (R -+ D/2) above the first face; weld k is the first turned by k - 1 turns.
    const Edge firstWeld{{inside, result.ShortSideMm}, {outside, result.LongSideMm}};
    const Edge firstFace{{inside, 0}, {outside, 0}};
    const auto turnedEdge = [](const Edge& e, long double degrees) {
        return Edge{turned(e.inside, degrees), turned(e.outside, degrees)};
    };
    std::vector<AssemblyPiece> pieces;
    pieces.reserve(static_cast<std::size_t>(welds) + 1);
    Edge start = firstFace;
    for (std::int32_t k = 0; k < welds; ++k) {
        const Edge weld = turnedEdge(firstWeld, static_cast<long double>(input.BendAngleDeg) * k / welds);
        pieces.push_back(pieceBetween(start, weld));
        start = weld;
    }
    pieces.push_back(pieceBetween(start, turnedEdge(firstFace, input.BendAngleDeg)));
    return pieces;
}

} // namespace segmentor
