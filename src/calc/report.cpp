#include "report.h"

#include "format.h"
#include "fpenv.h"
#include "material.h"

namespace segmentor {

namespace {

// The captions of the input labels, as the report quotes them.
constexpr std::array<std::string_view, 6> kInputCaptions = {
    "Диаметр трубы, мм",      "Толщина стенки, мм",          "Радиус поворота, мм",
    "Угол поворота, градусы", "Количество полных сегментов", "Припуск на толщину реза, мм",
};

} // namespace

constexpr std::array<std::string_view, kSchemeLabelCount> kSchemeLabelNames = {
    "Label24", "Label23", "Label22", "Label21", "Label20", "Label19", "Label18", "Label17", "Label16",
    "Label15", "Label14", "Label13", "Label12", "Label25", "Label26", "Label27", "Label28", "Label29",
    "Label30", "Label31", "Label32", "Label33", "Label34", "Label35", "Label36", "Label37", "Label38",
    "Label39", "Label40", "Label42", "Label44", "Label41", "Label50", "Label51",
};

namespace {

// Positions in SchemeLabels.
constexpr std::size_t kOrdinate0 = 0; // Label24; ordinate i is at i
constexpr std::size_t kLength = 25;   // Label37
constexpr std::size_t kStep = 27;     // Label39
constexpr std::size_t kSheet = 32;    // Label50
constexpr std::size_t kMass = 33;     // Label51

std::string sheetText(const ElbowInput& input, const ElbowResult& result, char sep) {
    return "Лист " + FormatFixed(input.WallThicknessMm, 1, sep) + " x " +
           FormatFixed(result.DevelopmentLengthMm, 1, sep) + " x " + FormatFixed(SheetWidthMm(input, result), 0, sep) +
           " мм";
}

std::string massText(long double mass, char sep) {
    return "( " + FormatFixed(mass, 3, sep) + " кг )";
}

std::string join(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string out;
    out.reserve(a.size() + b.size() + c.size());
    out.append(a).append(b).append(c);
    return out;
}

} // namespace

SchemeLabels detail::FormatGeometryLabels(const ElbowInput& input, const ElbowResult& result, char sep) {
    detail::FloatingPointScope scope;
    SchemeLabels labels;
    for (std::size_t i = 0; i < kSchemeLabelCount; ++i)
        labels[i].name = kSchemeLabelNames[i];
    const auto text = [&labels](std::size_t i) -> std::string& { return labels[i].text; };
    for (std::size_t i = 0; i <= 12; ++i)
        text(kOrdinate0 + i) = FormatFixed(result.MarkingOrdinates[i], 1, sep);
    for (std::size_t i = 1; i <= 12; ++i) // Label25 ... Label36 repeat Label23 ... Label12
        text(12 + i) = text(i);
    const long double length = result.DevelopmentLengthMm;
    text(kLength) = FormatFixed(length, 1, sep);
    text(kLength + 1) = FormatFixed(length / 2, 2, sep);
    text(kStep) = FormatFixed(length / 24, 3, sep);
    text(28) = text(0);  // Label40: the long side
    text(29) = text(12); // Label42: the short side
    text(30) = text(6);  // Label44: the ordinate on the axis
    text(31) = FormatFixed(input.DiameterMm, 2, sep);
    text(kSheet) = sheetText(input, result, sep);
    return labels;
}

SchemeLabels FormatSchemeLabels(const ElbowInput& input, const ElbowResult& result, char sep) {
    SchemeLabels labels = detail::FormatGeometryLabels(input, result, sep);
    labels[kMass].text = FormatMassLabel(result, sep);
    return labels;
}

std::string FormatMassLabel(const ElbowResult& result, char sep) {
    return massText(result.SheetMassKg, sep);
}

ReportLines BuildReportLines(const ElbowTexts& texts, std::string_view mainTitle, const ElbowInput& input,
                             const ElbowResult& result, char sep) {
    return BuildReportLines(texts, mainTitle, FormatSchemeLabels(input, result, sep), input, result, sep);
}

ReportLines BuildReportLines(const ElbowTexts& texts, std::string_view mainTitle, const SchemeLabels& labels,
                             const ElbowInput& input, const ElbowResult& result, char sep) {
    ReportLines lines;
    auto line = lines.begin();
    *line++ = " - Расчет участка трубопровода -";
    *line++ = std::string(mainTitle);
    *line++ = "--- Исходные данные ---";
    for (std::size_t i = 0; i < texts.size(); ++i)
        *line++ = join(kInputCaptions[i], " = ", texts[i]);
    *line++ = "--- Расчет ---";
    *line++ = join("Длина развертки полусегмента = ", FormatFixed(result.DevelopmentLengthMm, 2, sep), " мм");
    *line++ = join("Шаг разметки = ", labels[kStep].text, " мм");
    *line++ = "Координаты разметки:";
    for (std::size_t i = 0; i <= 12; ++i) // short side first: Label12, Label13, ..., Label24
        *line++ = labels[kOrdinate0 + 12 - i].text;
    *line++ = "--- Расход мматериалов ---";
    *line++ = "Расход материала на 2 полусегмента:";
    *line++ = labels[kSheet].text;
    *line++ = labels[kMass].text;
    *line++ = join("Количество листов на участок: ", std::to_string(SheetsPerSection(input)), " шт.");
    *line++ = massText(SectionMassKg(input, result), sep);
    return lines;
}

} // namespace segmentor
