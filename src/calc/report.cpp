// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include "detail/format.h"
#include "detail/fpenv.h"
#include "detail/report.h"
#include "geometry.h"
#include "material.h"

#include <charconv>

namespace segmentor {

constexpr std::array<std::string_view, kSchemeLabelCount> kSchemeLabelNames = {
    "Label24", "Label23", "Label22", "Label21", "Label20", "Label19", "Label18", "Label17", "Label16",
    "Label15", "Label14", "Label13", "Label12", "Label25", "Label26", "Label27", "Label28", "Label29",
    "Label30", "Label31", "Label32", "Label33", "Label34", "Label35", "Label36", "Label37", "Label38",
    "Label39", "Label40", "Label42", "Label44", "Label41", "Label50", "Label51",
};

namespace {

// Positions in SchemeLabels, in the order in which the labels are set.
constexpr std::size_t kOrdinate0 = 0; // Label24; ordinate i is at kOrdinate0 + i, down to Label12
constexpr std::size_t kOrdinateCount = 13;
constexpr std::size_t kLongSide = kOrdinate0;       // Label24
constexpr std::size_t kAxis = kOrdinate0 + 6;       // Label18: the ordinate on the pipe axis
constexpr std::size_t kShortSide = kOrdinate0 + 12; // Label12
constexpr std::size_t kCopy1 = 13;                  // Label25; ordinate i is repeated at kCopy1 + i - 1, to Label36
constexpr std::size_t kLength = 25;                 // Label37
constexpr std::size_t kHalfLength = 26;             // Label38
constexpr std::size_t kStep = 27;                   // Label39
constexpr std::size_t kLongSideCopy = 28;           // Label40
constexpr std::size_t kShortSideCopy = 29;          // Label42
constexpr std::size_t kAxisCopy = 30;               // Label44
constexpr std::size_t kDiameter = 31;               // Label41
constexpr std::size_t kSheet = 32;                  // Label50
constexpr std::size_t kMass = 33;                   // Label51

// Each position holds the label its comment names.
static_assert(kSchemeLabelNames[kLongSide] == "Label24" && kSchemeLabelNames[kAxis] == "Label18" &&
              kSchemeLabelNames[kShortSide] == "Label12");
static_assert(kSchemeLabelNames[kCopy1] == "Label25" && kSchemeLabelNames[kCopy1 + kOrdinateCount - 2] == "Label36");
static_assert(kSchemeLabelNames[kLength] == "Label37" && kSchemeLabelNames[kHalfLength] == "Label38" &&
              kSchemeLabelNames[kStep] == "Label39");
static_assert(kSchemeLabelNames[kLongSideCopy] == "Label40" && kSchemeLabelNames[kShortSideCopy] == "Label42" &&
              kSchemeLabelNames[kAxisCopy] == "Label44" && kSchemeLabelNames[kDiameter] == "Label41");
static_assert(kSchemeLabelNames[kSheet] == "Label50" && kSchemeLabelNames[kMass] == "Label51" &&
              kMass + 1 == kSchemeLabelCount);

// Puts the pieces into `out` in place of its text; the string keeps its storage.
template <typename... Pieces> void assign(std::string& out, const Pieces&... pieces) {
    out.clear();
    (out.append(std::string_view(pieces)), ...);
}

void assignFixed(std::string& out, long double value, int decimals, char sep) {
    out.assign(detail::fixedText(value, decimals, sep).view());
}

void assignMassText(std::string& out, long double mass, char sep) {
    assign(out, "( ", detail::fixedText(mass, 3, sep).view(), " кг )");
}

} // namespace

void detail::writeGeometryLabels(const ElbowInput& input, const ElbowResult& result, char sep, SchemeLabels& labels) {
    detail::FloatingPointScope scope;
    for (std::size_t i = 0; i < kSchemeLabelCount; ++i)
        labels[i].name = kSchemeLabelNames[i];
    const auto text = [&labels](std::size_t i) -> std::string& { return labels[i].text; };
    for (std::size_t i = 0; i < kOrdinateCount; ++i)
        assignFixed(text(kOrdinate0 + i), result.MarkingOrdinates[i], 1, sep);
    for (std::size_t i = 1; i < kOrdinateCount; ++i) // Label25 ... Label36 repeat Label23 ... Label12
        text(kCopy1 + i - 1) = text(kOrdinate0 + i);
    const long double length = result.DevelopmentLengthMm;
    assignFixed(text(kLength), length, 1, sep);
    assignFixed(text(kHalfLength), length / 2, 2, sep);
    assignFixed(text(kStep), markingStepMm(result), 3, sep);
    text(kLongSideCopy) = text(kLongSide);
    text(kShortSideCopy) = text(kShortSide);
    text(kAxisCopy) = text(kAxis);
    assignFixed(text(kDiameter), input.DiameterMm, 2, sep);
    const FixedText thickness = fixedText(input.WallThicknessMm, 1, sep);
    const FixedText sheetLength = fixedText(result.DevelopmentLengthMm, 1, sep);
    const FixedText width = fixedText(SheetWidthMm(input, result), 0, sep);
    assign(text(kSheet), "Лист ", thickness.view(), " x ", sheetLength.view(), " x ", width.view(), " мм");
}

void detail::writeMassLabel(const ElbowResult& result, char sep, std::string& text) {
    assignMassText(text, result.SheetMassKg, sep);
}

void detail::writeReportLines(const ElbowTexts& texts, std::string_view mainTitle, const SchemeLabels& labels,
                              const ElbowInput& input, const ElbowResult& result, char sep, ReportLines& lines) {
    auto line = lines.begin();
    assign(*line++, " - Расчет участка трубопровода -");
    assign(*line++, mainTitle);
    assign(*line++, "--- Исходные данные ---");
    for (std::size_t i = 0; i < texts.size(); ++i)
        assign(*line++, kInputCaptions[i], " = ", texts[i]);
    assign(*line++, "--- Расчет ---");
    assign(*line++, "Длина развертки полусегмента = ", fixedText(result.DevelopmentLengthMm, 2, sep).view(), " мм");
    assign(*line++, "Шаг разметки = ", labels[kStep].text, " мм");
    assign(*line++, "Координаты разметки:");
    for (std::size_t i = 0; i < kOrdinateCount; ++i) // short side first: Label12, Label13, ..., Label24
        *line++ = labels[kShortSide - i].text;
    assign(*line++, "--- Расход мматериалов ---");
    assign(*line++, kMaterialHeading);
    *line++ = labels[kSheet].text;
    *line++ = labels[kMass].text;
    std::array<char, 16> sheets;
    const auto count = std::to_chars(sheets.data(), sheets.data() + sheets.size(), SheetsPerSection(input));
    assign(*line++, "Количество листов на участок: ", std::string_view(sheets.data(), count.ptr), " шт.");
    assignMassText(*line++, SectionMassKg(input, result), sep);
}

SchemeLabels FormatSchemeLabels(const ElbowInput& input, const ElbowResult& result, char sep) {
    SchemeLabels labels;
    detail::writeGeometryLabels(input, result, sep, labels);
    detail::writeMassLabel(result, sep, labels[kMass].text);
    return labels;
}

std::string formatMassLabel(const ElbowResult& result, char sep) {
    std::string text;
    detail::writeMassLabel(result, sep, text);
    return text;
}

ReportLines BuildReportLines(const ElbowTexts& texts, std::string_view mainTitle, const ElbowInput& input,
                             const ElbowResult& result, char sep) {
    return BuildReportLines(texts, mainTitle, FormatSchemeLabels(input, result, sep), input, result, sep);
}

ReportLines BuildReportLines(const ElbowTexts& texts, std::string_view mainTitle, const SchemeLabels& labels,
                             const ElbowInput& input, const ElbowResult& result, char sep) {
    ReportLines lines;
    detail::writeReportLines(texts, mainTitle, labels, input, result, sep, lines);
    return lines;
}

} // namespace segmentor
