// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/calibration.h"
#include "print/painting.h"
#include "print/words.h"

#include "segmentor/version.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace segmentor::print {

namespace {

using output::Label;

// How far a measured length may be from its nominal, as a part of it.
constexpr double kMostDeviation = 0.1;

constexpr double kBarPenMm = 0.3;
constexpr double kTickPitchMm = 10;
constexpr double kTickMm = 3;
constexpr double kLongTickMm = 5; // at every 50 mm
// The bar across starts this far from the paper's left edge, and the bar down stands this far from it.
constexpr double kAcrossLeftMm = 40;
constexpr double kAcrossTopMm = 60;
constexpr double kDownLeftMm = 25;
// The title and the steps, clear of the numbers of both bars.
constexpr double kStepsLeftMm = 50;
constexpr double kStepsTopMm = 90;

double factorFor(double measuredMm, double nominalMm, const char* message) {
    if (!(std::abs(measuredMm - nominalMm) <= nominalMm * kMostDeviation))
        throw PrintError(PrintError::Reason::Calibration, message);
    return nominalMm / measuredMm;
}

std::string percentText(double factor, char decimalSeparator) {
    char digits[32];
    const std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, factor * 100, std::chars_format::fixed, 1);
    std::string text(digits, end.ptr);
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text + " %";
}

// A bar `length` long from `from` along x (or y when `down`), with a tick every 10 mm to the side of growing y
// (or x), numbered every 50 mm.
void paintBar(QPainter& painter, QPointF from, double length, bool down) {
    const QPointF along = down ? QPointF(0, 1) : QPointF(1, 0);
    const QPointF aside = down ? QPointF(1, 0) : QPointF(0, 1);
    painter.setPen(penOf(kBarPenMm));
    painter.drawLine(from, from + along * length);
    painter.setPen(penOf(kThinPenMm));
    for (int tick = 0; tick * kTickPitchMm <= length; ++tick) {
        const QPointF at = from + along * (tick * kTickPitchMm);
        const bool numbered = tick % 5 == 0;
        painter.drawLine(at, at + aside * (numbered ? kLongTickMm : kTickMm));
        if (numbered)
            writeText(painter, at + aside * (kLongTickMm + 3) + (down ? QPointF(0, 1) : QPointF()),
                      QString::number(tick * kTickPitchMm), 2, down ? Label::Align::Left : Label::Align::Centre);
    }
}

} // namespace

void checkCorrection(const PrinterCorrection& correction) {
    // The factors of the bounds, with room for the rounding of nominal / measured.
    constexpr double kSlack = 1e-9;
    const auto taken = [](double factor) {
        return factor >= 1 / (1 + kMostDeviation) - kSlack && factor <= 1 / (1 - kMostDeviation) + kSlack;
    };
    if (!taken(correction.across) || !taken(correction.down))
        throw PrintError(PrintError::Reason::Calibration,
                         "Поправка принтера должна быть от 90,9 % до 111,1 % поперек и вдоль листа.");
}

PrinterCorrection correctionFromMeasured(double acrossMm, double downMm) {
    return {factorFor(acrossMm, kCalibrationAcrossMm,
                      "Измеренная длина поперек листа должна отличаться от 150 мм не более чем на 10 %."),
            factorFor(downMm, kCalibrationDownMm,
                      "Измеренная длина вдоль листа должна отличаться от 250 мм не более чем на 10 %.")};
}

void paintCalibrationPage(QPagedPaintDevice& device, Paper paper) {
    const QPageSize size = pageSizeOf(paper);
    setUpPages(device, size, QPageLayout::Portrait);
    QPainter painter(&device);
    paintInMillimetres(painter, device);
    const QSizeF paperMm = size.size(QPageSize::Millimeter);
    const QPointF across(kAcrossLeftMm, kAcrossTopMm);
    const QPointF down(kDownLeftMm, (paperMm.height() - kCalibrationDownMm) / 2);
    paintBar(painter, across, kCalibrationAcrossMm, false);
    paintBar(painter, down, kCalibrationDownMm, true);
    writeText(painter, across + QPointF(kCalibrationAcrossMm / 2, -4), QString::fromUtf8(words::kMeasureAcross), 3,
              Label::Align::Centre);
    writeText(painter, down + QPointF(-3, kCalibrationDownMm / 2), QString::fromUtf8(words::kMeasureDown), 3,
              Label::Align::Centre, 90);
    double base = kStepsTopMm;
    writeText(painter, QPointF(kStepsLeftMm, base),
              QString::fromUtf8(words::kCalibrationTitle).arg(QString::fromUtf8(kProgramTitle)), 4, Label::Align::Left);
    for (const char* step : words::kCalibrationSteps) {
        base += 7;
        writeText(painter, QPointF(kStepsLeftMm, base), QString::fromUtf8(step), 2.5, Label::Align::Left);
    }
}

std::string correctionText(const PrinterCorrection& correction, char decimalSeparator) {
    if (correction.across == 1 && correction.down == 1)
        return "без поправки";
    return "поправка: поперек " + percentText(correction.across, decimalSeparator) + ", вдоль " +
           percentText(correction.down, decimalSeparator);
}

} // namespace segmentor::print
