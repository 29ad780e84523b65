// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elbow.h"
#include "parse.h"
#include "report.h"

#include <span>
#include <string>

namespace segmentor {

// Where the calculation command shows its results, in its two display steps.
class CalculationDisplay {
public:
    virtual ~CalculationDisplay() = default;
    // The scheme labels and the sheet label (every label but the mass label), in the order they are set.
    virtual void showSchemeLabels(std::span<const LabelText> labels) = 0;
    // The mass label, then the whole report, which replaces what the report box held.
    virtual void showMassAndReport(const LabelText& massLabel, const ReportLines& lines) = 0;
};

// A display that shows nothing, for callers that want only the records the command fills (a batch, the templates'
// tiling, tests and benchmarks).
class NoDisplay final : public CalculationDisplay {
public:
    void showSchemeLabels(std::span<const LabelText>) override {}
    void showMassAndReport(const LabelText&, const ReportLines&) override {}
};

// The calculation command: parse the six texts, compute the geometry, show the scheme labels, compute the sheet
// material, show the mass label and the report. An error ends it where it occurs; what was stored or shown stays.
void runCalculation(const ElbowTexts& texts, char decimalSeparator, const std::string& mainTitle, ElbowInput& input,
                    ElbowResult& result, CalculationDisplay& display);

} // namespace segmentor
