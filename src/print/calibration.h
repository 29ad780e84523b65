// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/tiling.h"

#include <string>

class QPagedPaintDevice;

// A printer that prints a little larger or smaller than asked, measured on a page of two bars and corrected: the
// calibration page, the correction its measured lengths give, and how a window names it.
namespace segmentor::print {

inline constexpr double kCalibrationAcrossMm = 150; // the bar across the page
inline constexpr double kCalibrationDownMm = 250;   // the bar down the page

// How a printer's pages must be scaled so that they come out at true size: nominal / measured, across the
// paper's width and down its height as the paper is held upright (portrait).
struct PrinterCorrection {
    double across = 1;
    double down = 1;
};

// The correction for the two lengths measured on the calibration page. Throws PrintError with
// Reason::Calibration and a Russian message when a length is not finite or is more than 10 % from its nominal.
PrinterCorrection correctionFromMeasured(double acrossMm, double downMm);

// Throws PrintError with Reason::Calibration and a Russian message for a correction that no lengths that
// correctionFromMeasured takes give (a factor not finite or beyond 1 / 1.1 to 1 / 0.9), such as one read from damaged
// settings.
void checkCorrection(const PrinterCorrection& correction);

// One page, uncorrected, on the paper held upright: a 150 mm bar across and a 250 mm bar down, each with tick marks
// every 10 mm and labelled in Russian with what to measure and how, and the program's name. The bar across runs from
// 40 mm of the paper's left edge (20 mm from the right one of A4), the bar down is centred on the paper's height
// (23.5 mm from the edges of A4, 14.7 mm from those of Letter, which is 279.4 mm tall). The paper and zero margins are
// set on the device here, as paintDocument does; a printer must be set to full-page mode.
void paintCalibrationPage(QPagedPaintDevice& device, Paper paper);

// How a window names a correction in force: "без поправки", or "поправка: поперек 100,4 %, вдоль 99,2 %"
// (nominal / measured as a percentage, one decimal, the given decimal separator).
std::string correctionText(const PrinterCorrection& correction, char decimalSeparator);

} // namespace segmentor::print
