// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every word that the print library writes on a page, in UTF-8, for the drawings' pages and the calibration page;
// "%1" and so on are filled in with QString::arg. The errors of the command lines stay their own English sentences.
namespace segmentor::print::words {

// The first page of a drawing: the overview's scale (its number written with a comma), the note of a PDF file,
// which its reader might otherwise shrink to the paper, and the footer.
inline constexpr char kOverview[] = "Обзор в масштабе 1 : %1; следующие листы в масштабе 1 : 1.";
inline constexpr char kPdfNote[] = "печатать в масштабе 100 %";
inline constexpr char kOverviewFooter[] = "Обзор, листов: %1 × %2"; // columns × rows

// The page of the assembled elbow: its footer's label with the scale it is reduced to (a comma in the number).
inline constexpr char kAssemblyScale[] = "Вид колена, масштаб 1 : %1";

// Every page's footer: the scale bar's legend and its far end, and a tile's page label ("Лист B2 из 3 × 2").
inline constexpr char kBarLegend[] = "при печати в масштабе 100 % эта линия длиной 100 мм";
inline constexpr char kBarEnd[] = "100 мм";
inline constexpr char kPageLabel[] = "Лист %1 из %2 × %3"; // the tile's name, columns × rows

// The calibration page: its title after the program's name, what to measure beside each bar, and how.
inline constexpr char kCalibrationTitle[] = "%1: калибровка принтера";
inline constexpr char kMeasureAcross[] = "Измерьте длину этой линии (номинал 150 мм)";
inline constexpr char kMeasureDown[] = "Измерьте длину этой линии (номинал 250 мм)";
inline constexpr const char* kCalibrationSteps[] = {
    "1. Напечатайте этот лист на этом принтере в масштабе 100 %,",
    "    без подгонки под размер бумаги.",
    "2. Измерьте линейкой обе линии от первого штриха до последнего,",
    "    с точностью до 0,5 мм.",
    "3. Введите обе длины в окне калибровки: по ним программа",
    "    поправит масштаб листов, которые печатает этот принтер.",
};

} // namespace segmentor::print::words
