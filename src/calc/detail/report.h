// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/report.h"

#include <string>
#include <string_view>

namespace segmentor::detail {

// The writers behind FormatSchemeLabels, formatMassLabel and BuildReportLines, which put their texts into the
// strings they are given: a caller that reuses its labels and lines allocates nothing once the strings have grown.

// Every label but the mass label, whose text is left as it was: what the calculation shows before it computes the
// mass. The labels' names are set too.
void writeGeometryLabels(const ElbowInput& input, const ElbowResult& result, char decimalSeparator,
                         SchemeLabels& labels);

// The mass label's text.
void writeMassLabel(const ElbowResult& result, char decimalSeparator, std::string& text);

// The 32 report lines, from label texts already formatted for this result.
void writeReportLines(const ElbowTexts& texts, std::string_view mainTitle, const SchemeLabels& labels,
                      const ElbowInput& input, const ElbowResult& result, char decimalSeparator, ReportLines& lines);

} // namespace segmentor::detail
