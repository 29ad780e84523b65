// SPDX-License-Identifier: GPL-3.0-or-later
// The whole calculation command on six texts (the input split at '\n'), with both separators. It must end in the
// two display steps with complete labels and report, or in one of the known errors at the right step. Whatever the
// result holds then, the CAD texts of its outline are built and must be 28 points of one comma each.
#include "cad/commands.h"
#include "calc/command.h"
#include "calc/error.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using segmentor::LabelText;
using segmentor::ReportLines;

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

const std::string kTitle = "Сегментор - [Участок 1]";

constexpr std::string_view kCaptions[6] = {
    "Диаметр трубы, мм",      "Толщина стенки, мм",          "Радиус поворота, мм",
    "Угол поворота, градусы", "Количество полных сегментов", "Припуск на толщину реза, мм",
};

class CheckingDisplay : public segmentor::CalculationDisplay {
public:
    explicit CheckingDisplay(const segmentor::ElbowTexts& texts) : texts_(texts) {}

    void showSchemeLabels(std::span<const LabelText> labels) override {
        check(!labelsShown && !reportShown && labels.size() == 33);
        labelsShown = true;
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels_[i] = {labels[i].name, labels[i].text};
        // Label24 ... Label12 carry ordinates 0 ... 12; Label25 ... Label36 repeat Label23 ... Label12.
        for (int i = 0; i <= 12; ++i)
            check(labels_[i].name == "Label" + std::to_string(24 - i) && !labels_[i].text.empty());
        for (int i = 1; i <= 12; ++i)
            check(labels_[12 + i].name == "Label" + std::to_string(24 + i) && labels_[12 + i].text == labels_[i].text);
        check(labels_[28].name == "Label40" && labels_[28].text == labels_[0].text);
        check(labels_[29].name == "Label42" && labels_[29].text == labels_[12].text);
        check(labels_[30].name == "Label44" && labels_[30].text == labels_[6].text);
        check(labels_[32].name == "Label50" && labels_[32].text.starts_with("Лист ") &&
              labels_[32].text.ends_with(" мм"));
    }

    void showMassAndReport(const LabelText& mass, const ReportLines& lines) override {
        check(labelsShown && !reportShown);
        reportShown = true;
        check(mass.name == "Label51" && mass.text.starts_with("( ") && mass.text.ends_with(" кг )"));
        check(lines[0] == " - Расчет участка трубопровода -" && lines[1] == kTitle);
        for (std::size_t i = 0; i < 6; ++i)
            check(lines[3 + i] == std::string(kCaptions[i]) + " = " + texts_[i]);
        check(lines[11] == "Шаг разметки = " + labels_[27].text + " мм");
        for (std::size_t i = 0; i <= 12; ++i) // short side first
            check(lines[13 + i] == labels_[12 - i].text);
        check(lines[28] == labels_[32].text && lines[29] == mass.text);
        check(lines[30].starts_with("Количество листов на участок: ") && lines[31].starts_with("( "));
        for (const std::string& line : lines)
            check(line.find('\r') == std::string::npos);
    }

    bool labelsShown = false;
    bool reportShown = false;

private:
    const segmentor::ElbowTexts& texts_;
    struct Stored {
        std::string_view name;
        std::string text;
    };
    Stored labels_[33];
};

bool knownError(std::string_view message, const segmentor::ElbowTexts& texts) {
    if (message == segmentor::kDivisionByZero || message == segmentor::kInvalidOperation ||
        message == segmentor::kOverflow)
        return true;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const char* kind = i % 2 == 0 ? "' is not a valid integer value" : "' is not a valid floating point value";
        if (message == "'" + texts[i] + kind)
            return true;
    }
    return false;
}

void checkSketch(const segmentor::ElbowResult& result) {
    const auto commands = segmentor::cad::BuildSketchCommands(result);
    const std::string_view outline = commands[0];
    check(outline.starts_with("_pline\r0,0\r") && outline.ends_with("\r0,0\r\r"));
    std::size_t inputs = 0;
    for (std::size_t start = 7; start < outline.size() - 1; ++inputs) {
        const std::size_t end = outline.find('\r', start);
        const std::string_view point = outline.substr(start, end - start);
        check(std::count(point.begin(), point.end(), ',') == 1 && point.front() != ',' && point.back() != ',');
        start = end + 1;
    }
    check(inputs == 28);
    check(commands[1] == "_.zoom _e\r" && commands[2] == "_regenall\r");
}

void run(const segmentor::ElbowTexts& texts, char sep) {
    segmentor::ElbowInput input;
    segmentor::ElbowResult result;
    CheckingDisplay display(texts);
    try {
        segmentor::runCalculation(texts, sep, kTitle, input, result, display);
        check(display.labelsShown && display.reportShown);
    } catch (const segmentor::CalcError& e) {
        check(knownError(e.what(), texts) && !display.reportShown);
        // Once the labels are out, only storing the sheet mass can fail.
        check(!display.labelsShown || std::string_view(e.what()) == segmentor::kOverflow);
    }
    checkSketch(result);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // NUL bytes cannot stand in a box text; they would also cut the error messages short.
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    if (in.find('\0') != std::string_view::npos)
        return 0;
    segmentor::ElbowTexts texts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < texts.size() && start <= in.size(); ++i) {
        const std::size_t end = std::min(in.find('\n', start), in.size());
        texts[i] = std::string(in.substr(start, end - start));
        start = end + 1;
    }
    run(texts, ',');
    run(texts, '.');
    return 0;
}
