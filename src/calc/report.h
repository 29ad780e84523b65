// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "elbow.h"
#include "parse.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace segmentor {

// One value label of the section window: its name ("Label24") and its text.
struct LabelText {
    std::string_view name;
    std::string text;
};

// The captions of the six input boxes, in the order of ElbowTexts, as the section window and the report show them.
inline constexpr std::array<std::string_view, 6> kInputCaptions = {
    "Диаметр трубы, мм",      "Толщина стенки, мм",          "Радиус поворота, мм",
    "Угол поворота, градусы", "Количество полных сегментов", "Припуск на толщину реза, мм",
};

// The heading above the sheet and its mass, in the section window and in the report.
inline constexpr std::string_view kMaterialHeading = "Расход материала на 2 полусегмента:";

inline constexpr std::size_t kSchemeLabelCount = 34;
inline constexpr std::size_t kReportLineCount = 32;

// The label texts in the order in which they are set; the last one (Label51) is the sheet mass.
using SchemeLabels = std::array<LabelText, kSchemeLabelCount>;
using ReportLines = std::array<std::string, kReportLineCount>;

// The names of the 34 labels in the order in which they are set; the last one (Label51) is the sheet mass.
extern const std::array<std::string_view, kSchemeLabelCount> kSchemeLabelNames;

// The 34 label texts; only the last (Label51) depends on SheetMassKg.
SchemeLabels FormatSchemeLabels(const ElbowInput& input, const ElbowResult& result, char decimalSeparator);

// The sheet mass label alone ("( 2,050 кг )"), as FormatSchemeLabels gives it.
std::string formatMassLabel(const ElbowResult& result, char decimalSeparator);

// The 32 report lines. `texts` are the six box texts as they stand, `mainTitle` the main window's text.
ReportLines BuildReportLines(const ElbowTexts& texts, std::string_view mainTitle, const ElbowInput& input,
                             const ElbowResult& result, char decimalSeparator);

// The same, reusing label texts that were already formatted for this result, so the two never differ.
ReportLines BuildReportLines(const ElbowTexts& texts, std::string_view mainTitle, const SchemeLabels& labels,
                             const ElbowInput& input, const ElbowResult& result, char decimalSeparator);

} // namespace segmentor
