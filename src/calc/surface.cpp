// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface.h"

#include "error.h"
#include "format.h"
#include "geometry.h"
#include "material.h"

#include "detail/fpenv.h"

#include <array>

namespace segmentor {

namespace {

struct SurfaceRow {
    DevelopedSurface surface;
    std::string_view name;
    int walls;              // how many wall thicknesses the diameter loses
    std::string_view words; // how a drawing names the surface, and how a message does
};

constexpr std::array kSurfaces{
    SurfaceRow{DevelopedSurface::Outside, "outside", 0, "по наружному диаметру"},
    SurfaceRow{DevelopedSurface::Mean, "mean", 1, "по средней линии"},
    SurfaceRow{DevelopedSurface::Inside, "inside", 2, "по внутреннему диаметру"},
};

const SurfaceRow& rowOf(DevelopedSurface surface) {
    return kSurfaces[static_cast<std::size_t>(surface)];
}

// The text without the zeros that end its decimals, and without the separator where none are left.
std::string withoutTrailingZeros(std::string text, char decimalSeparator) {
    if (text.find(decimalSeparator) == std::string::npos)
        return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == decimalSeparator)
        text.pop_back();
    return text;
}

} // namespace

std::optional<DevelopedSurface> surfaceNamed(std::string_view name) {
    for (const SurfaceRow& row : kSurfaces)
        if (row.name == name)
            return row.surface;
    return std::nullopt;
}

std::string_view surfaceName(DevelopedSurface surface) {
    return rowOf(surface).name;
}

std::string_view surfaceWords(DevelopedSurface surface) {
    return rowOf(surface).words;
}

long double developedDiameterMm(const ElbowInput& input, DevelopedSurface surface) {
    const SurfaceRow& row = rowOf(surface);
    if (row.walls == 0)
        return input.DiameterMm;
    detail::FloatingPointScope scope;
    const std::string refused = "Развертка " + std::string(row.words) + " невозможна: ";
    if (!(input.WallThicknessMm > 0))
        throw CalcError(refused + "толщина стенки должна быть больше нуля");
    const long double diameter =
        static_cast<long double>(input.DiameterMm) - row.walls * static_cast<long double>(input.WallThicknessMm);
    if (!(diameter > 0)) {
        throw CalcError(refused + (row.walls == 1 ? "толщина стенки должна быть меньше диаметра"
                                                  : "две толщины стенки должны быть меньше диаметра"));
    }
    return diameter;
}

ElbowResult developedResult(const ElbowInput& input, DevelopedSurface surface) {
    ElbowResult result;
    ComputeHalfSegmentGeometry(developedDiameterMm(input, surface), input, result);
    ComputeSheetMaterial(input, result);
    return result;
}

std::string surfaceNote(const ElbowInput& input, DevelopedSurface surface, char decimalSeparator) {
    if (surface == DevelopedSurface::Outside)
        return {};
    const std::string diameter =
        withoutTrailingZeros(FormatFixed(developedDiameterMm(input, surface), 2, decimalSeparator), decimalSeparator);
    return "Развертка " + std::string(rowOf(surface).words) + ", Ø " + diameter + " мм";
}

} // namespace segmentor
