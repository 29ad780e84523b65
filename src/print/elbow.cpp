// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/elbow.h"

#include "calc/command.h"

#include <QStringList>

namespace segmentor::print {

namespace {

// The report lines, which the calculation shows last.
class ReportDisplay final : public CalculationDisplay {
public:
    void showSchemeLabels(std::span<const LabelText>) override {}
    void showMassAndReport(const LabelText&, const ReportLines& lines) override {
        lines_.assign(lines.begin(), lines.end());
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// The report line of the diameter.
constexpr std::size_t kDiameterLine = 3;

} // namespace

ElbowDrawing elbowDrawing(const ElbowRequest& request) {
    ElbowInput input;
    ElbowResult result;
    ReportDisplay display;
    runCalculation(request.texts, request.separator, request.program, input, result, display);
    output::DrawingInfo info;
    info.inputs = request.texts;
    info.date = request.date;
    info.program = request.program;
    info.decimalSeparator = request.separator;
    info.surfaceNote = surfaceNote(input, request.surface, request.separator);
    const ElbowResult developed = developedResult(input, request.surface);
    ElbowDrawing drawing{
        {output::layoutFigure(request.layout, developed, input, info), display.lines(), info.surfaceNote}, {}};
    if (request.withAssembly)
        drawing.document.assembly = output::assemblyView(input, info);
    drawing.title =
        QStringList{QString::fromStdString(request.program), QString::fromStdString(display.lines().at(kDiameterLine))}
            .join(QLatin1Char(' '));
    return drawing;
}

} // namespace segmentor::print
