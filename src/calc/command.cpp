#include "command.h"

#include "fpenv.h"
#include "geometry.h"
#include "material.h"

namespace segmentor {

void RunCalculation(const ElbowTexts& texts, char sep, const std::string& mainTitle, ElbowInput& input,
                    ElbowResult& result, CalculationDisplay& display) {
    detail::FloatingPointScope scope;
    ParseElbowInput(texts, sep, input);
    ComputeHalfSegmentGeometry(input, result);
    SchemeLabels labels = detail::FormatGeometryLabels(input, result, sep);
    display.showSchemeLabels(std::span<const LabelText>(labels.data(), kSchemeLabelCount - 1));
    ComputeSheetMaterial(input, result);
    labels.back().text = FormatMassLabel(result, sep);
    display.showMassAndReport(labels.back(), BuildReportLines(texts, mainTitle, labels, input, result, sep));
}

} // namespace segmentor
