// SPDX-License-Identifier: GPL-3.0-or-later
#include "command.h"

#include "detail/fpenv.h"
#include "detail/report.h"
#include "geometry.h"
#include "material.h"

namespace segmentor {

namespace {

// The texts one calculation shows. Each thread keeps its own from call to call, so that their strings keep their
// storage: a calculation whose texts are no longer than the last one's allocates nothing.
struct ShownTexts {
    SchemeLabels labels;
    ReportLines lines;
    bool inUse = false; // a display's call runs a calculation of its own while these are on show
};

thread_local ShownTexts threadTexts;

void run(const ElbowTexts& texts, char sep, const std::string& mainTitle, ElbowInput& input, ElbowResult& result,
         CalculationDisplay& display, ShownTexts& shown) {
    ParseElbowInput(texts, sep, input);
    ComputeHalfSegmentGeometry(input, result);
    detail::writeGeometryLabels(input, result, sep, shown.labels);
    display.showSchemeLabels(std::span<const LabelText>(shown.labels.data(), kSchemeLabelCount - 1));
    ComputeSheetMaterial(input, result);
    LabelText& mass = shown.labels.back();
    detail::writeMassLabel(result, sep, mass.text);
    detail::writeReportLines(texts, mainTitle, shown.labels, input, result, sep, shown.lines);
    display.showMassAndReport(mass, shown.lines);
}

} // namespace

void runCalculation(const ElbowTexts& texts, char sep, const std::string& mainTitle, ElbowInput& input,
                    ElbowResult& result, CalculationDisplay& display) {
    detail::FloatingPointScope scope;
    if (threadTexts.inUse) {
        ShownTexts own;
        run(texts, sep, mainTitle, input, result, display, own);
        return;
    }
    struct InUse {
        InUse() { threadTexts.inUse = true; }
        ~InUse() { threadTexts.inUse = false; }
    } inUse;
    run(texts, sep, mainTitle, input, result, display, threadTexts);
}

} // namespace segmentor
